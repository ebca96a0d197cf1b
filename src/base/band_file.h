#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file.h"

// Most entries the sheet of one band may hold.
inline constexpr std::size_t MAX_LINE = 10000;

// Where one entry stands in a band's bytes.
struct entry_place {
  std::uint32_t offset;
  std::uint32_t size;
};

// One band's band file while the run holds it: created by the distribution,
// rewritten as the band's sheet through the same handle. The entries stay in
// memory beside the file, so that the sheet is built without reading it back.
struct band_file {
  std::string name;  // as created, directory part included
  output_file file;
  // One per line written. 32 bits: a 16-bit count wraps to 0 at 65536 lines and
  // the full file would be deleted as empty.
  std::int32_t lines = 0;
  // The file's bytes from `bytes_offset` on, CR LF line ends and all; what is
  // already written to the file stays too, while it may still reach a sheet.
  std::vector<char> bytes;
  std::size_t used = 0;            // bytes of `bytes` in use
  std::size_t unwritten = 0;       // first byte of `bytes` not yet in the file
  std::uint64_t bytes_offset = 0;  // where bytes[0] stands in the file
  std::size_t block = 0;           // the largest piece a key has needed
  bool failed = false;             // a write failed: nothing more goes out
  std::vector<entry_place> entries;

  std::string_view entry(const entry_place& e) const { return {bytes.data() + e.offset, e.size}; }
};
