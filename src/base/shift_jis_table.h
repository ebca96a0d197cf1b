#pragma once

#include <cstdint>

// Two-byte Shift_JIS codes: lead bytes 0x81 to 0x9F and 0xE0 to 0xFC, trail
// bytes 0x40 to 0x7E and 0x80 to 0xFC.
inline constexpr int SHIFT_JIS_LEADS = 60;
inline constexpr int SHIFT_JIS_TRAILS = 188;

// The Unicode character of each pair as code page 932 maps it, indexed by
// lead * SHIFT_JIS_TRAILS + trail, both counted from the first of their
// ranges; 0xFFFD where the pair is no character. Every character of the code
// page lies in the Basic Multilingual Plane, so 16 bits hold it.
extern const std::uint16_t SHIFT_JIS_PAIRS[SHIFT_JIS_LEADS * SHIFT_JIS_TRAILS];
