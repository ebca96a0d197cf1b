// Reference blob: everything io_floor writes, so that it needs to compute nothing.
//
//   tarvik-floor-blob 1\n
//   COUNT\n
//   EXT BAND_BYTES SHEET_BYTES\n      (COUNT lines, in band order; EXT as in BASE.EXT)
//   payload                          (for each line: BAND_BYTES bytes, then SHEET_BYTES bytes)
//
// The payload starts right after the last index line and runs to the end of the file.
#pragma once

#include <string_view>

namespace bench {

inline constexpr std::string_view floor_blob_magic = "tarvik-floor-blob 1";

}  // namespace bench
