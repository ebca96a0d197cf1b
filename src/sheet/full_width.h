#pragma once

#include <cstdint>

// The Shift_JIS full-width form of a printable ASCII character, lead byte in
// the high half; any other value comes back unchanged (so its high byte is 0).
std::uint16_t to_full_width(std::uint16_t c);
