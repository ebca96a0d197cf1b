#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/entry_record.h"
#include "base/record_room.h"
#include "base/record_store.h"
#include "platform/file.h"

// Most entries the sheet of one band may hold.
inline constexpr std::size_t MAX_ENTRIES = 10000;

// Sheets go out in pieces of this size.
inline constexpr std::size_t WRITE_BLOCK = 64 * 1024;

// One band's band file while the run holds it: created empty by the
// distribution under its staged name, and written once, as the band's sheet.
// Its entries are held in memory only: the file they would make is never put
// in place, so writing it would only cost time and room on the disk.
struct band_file {
  std::string name;    // as created, directory part included
  std::string staged;  // what it is written under until the run puts it in place
  output_file output;
  // One per entry handed in, kept or not. 32 bits: a 16-bit count wraps to 0
  // at 65536 entries, and the full band would be taken for an empty one.
  std::int32_t entry_count = 0;
  // The entries held, in the order handed in; a band over MAX_ENTRIES holds
  // only some of its last (it gets no sheet). An entry too long for a record
  // is kept whole in `long_entries`, and its record says which one it is; an
  // entry written again is held once, so that a long call worked over and over
  // costs its bytes once.
  record_store records;
  std::vector<std::string> long_entries;
  // The long entries by the hash of their text, for finding one held already.
  std::unordered_multimap<std::size_t, std::uint64_t> long_entry_at;
  bool failed = false;      // a write failed: nothing more goes out
  std::uint32_t error = 0;  // why, as last_file_error_code gave it
  // Where the records go once they outgrow their first block; null for the
  // heap alone.
  record_room* room = nullptr;
};

// Whether a band of this many entries is more than its sheet may hold: it
// gets no sheet, names no duplicate, and ends the run when its sheet is asked
// for. Every question of the limit is asked here.
inline constexpr bool over_limit(std::size_t entries) { return entries > MAX_ENTRIES; }

inline bool over_limit(const band_file& file) {
  assert(file.entry_count >= 0);
  return over_limit(static_cast<std::size_t>(file.entry_count));
}

// Marks the band's file as failed, keeping the system's reason for the last
// file operation on this thread; needs no memory.
inline void note_write_error(band_file& file) {
  file.failed = true;
  file.error = last_file_error_code();
}

// Appends one entry, as the distribution hands it to the band.
void add_entry(band_file& file, std::string_view entry);

// Grows a band's records: a little at first, then at once to what a full
// sheet holds, in a slice of the band's room where it has one, so that a full
// band is copied once and touches no page it does not fill. A band past
// MAX_ENTRIES drops what it holds instead: it costs no more memory.
void grow_records(band_file& file);

// As add_entry, for an entry already made a record. Inlined: the
// distribution asks it once a QSO.
[[gnu::always_inline]] inline void add_record(band_file& file, const entry_record& r) {
  if (file.records.size() == file.records.capacity()) grow_records(file);
  file.records.push_back(r);
  ++file.entry_count;
}

// Gives up the band's long entries once nothing is to read them: the records
// that named them name nothing any more.
void release_long_entries(band_file& file);

// The text of one held entry, spelt out in `scratch` when it is a record.
std::string_view entry_text(const band_file& file, const entry_record& r, record_text& scratch);

// Calls `take` with every entry the band holds, in the order written.
template <typename F>
void for_each_entry(const band_file& file, F&& take) {
  record_text scratch;
  for (const entry_record& r : file.records) take(entry_text(file, r, scratch));
}
