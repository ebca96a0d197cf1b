#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file.h"

// Most entries the sheet of one band may hold.
inline constexpr std::size_t MAX_LINE = 10000;

// One band's band file while the run holds it: created by the distribution,
// rewritten as the band's sheet through the same handle. Its lines stay in
// memory beside the file, so that the sheet is built without reading it back.
struct band_file {
  std::string name;  // as created, directory part included
  output_file file;
  // One per line written. 32 bits: a 16-bit count wraps to 0 at 65536 lines and
  // the full file would be deleted as empty.
  std::int32_t lines = 0;
  // The file's bytes from `bytes_offset` on, CR LF line ends and all; what is
  // already written to the file stays too, while it may still reach a sheet.
  // Grown without zero-filling, so pages not yet used are never touched.
  std::unique_ptr<char[]> bytes;
  std::size_t capacity = 0;        // of `bytes`
  std::size_t used = 0;            // bytes of `bytes` in use
  std::size_t unwritten = 0;       // first byte of `bytes` not yet in the file
  std::uint64_t bytes_offset = 0;  // where bytes[0] stands in the file
  std::size_t block = 0;           // the largest piece a key has needed
  std::size_t longest = 0;         // the longest entry held
  bool failed = false;             // a write failed: nothing more goes out
};

// Makes room for `size` more bytes behind the used ones.
inline void reserve_band_bytes(band_file& band, std::size_t size) {
  if (band.capacity - band.used >= size) return;
  const std::size_t capacity = std::max(band.capacity * 2, band.used + size + 64 * 1024);
  std::unique_ptr<char[]> grown(new char[capacity]);
  if (band.used > 0) std::memcpy(grown.get(), band.bytes.get(), band.used);
  band.bytes = std::move(grown);
  band.capacity = capacity;
}

// Calls `take` with every entry the band holds, in the order written: each
// line of its bytes without the CR LF. A band over MAX_LINE holds only those
// not yet written.
template <typename F>
void for_each_entry(const band_file& band, F&& take) {
  const char* at = band.bytes.get();
  const char* const stop = at + band.used;
  while (at < stop) {
    const auto* lf =
        static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(stop - at)));
    take(std::string_view(at, static_cast<std::size_t>(lf - at) - 1));
    at = lf + 1;
  }
}

// The entries as views, for tests and tools.
inline std::vector<std::string_view> entries_of(const band_file& band) {
  std::vector<std::string_view> entries;
  for_each_entry(band, [&](std::string_view e) { entries.push_back(e); });
  return entries;
}

// Appends one entry and its line end, as the distribution writes them.
inline void add_entry(band_file& band, std::string_view entry) {
  reserve_band_bytes(band, entry.size() + 2);
  char* const at = band.bytes.get() + band.used;
  if (!entry.empty()) std::memcpy(at, entry.data(), entry.size());
  at[entry.size()] = '\r';
  at[entry.size() + 1] = '\n';
  band.used += entry.size() + 2;
  band.longest = std::max(band.longest, entry.size());
  ++band.lines;
}
