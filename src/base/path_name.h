#pragma once

// A path as the run names its files, in bytes that may be Shift_JIS.

#include <cstddef>
#include <string>

// Where the last component of a path starts: behind the last separator that is
// not the second byte of a two-byte character.
std::size_t last_component(const std::string& path);
