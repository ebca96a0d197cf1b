#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/entry_record.h"
#include "base/record_room.h"
#include "base/record_store.h"
#include "platform/file.h"

// Most entries the sheet of one band may hold.
inline constexpr std::size_t MAX_LINE = 10000;

// Band files and sheets go out in pieces of this size (a band file's, or of
// its largest key where that is more).
inline constexpr std::size_t WRITE_BLOCK = 64 * 1024;

// One band's band file while the run holds it: created by the distribution,
// rewritten as the band's sheet through the same handle. Its entries stay in
// memory beside the file, so that the sheet is built without reading it back.
struct band_file {
  std::string name;    // as created, directory part included
  std::string staged;  // what it is written under until the run puts it in place
  output_file file;
  // One per line written. 32 bits: a 16-bit count wraps to 0 at 65536 lines and
  // the full file would be deleted as empty.
  std::int32_t lines = 0;
  // The entries held, in the order written; a band over MAX_LINE holds only
  // those not yet written. An entry too long for a record is kept whole in
  // `long_entries`, and its record says which one it is.
  record_store records;
  std::vector<std::string> long_entries;
  std::size_t unwritten = 0;  // first record whose entry is not yet in the file
  std::size_t pending = 0;    // bytes of those entries, line ends included
  std::size_t block = 0;      // the largest piece a key has needed
  bool failed = false;        // a write failed: nothing more goes out
  std::uint32_t error = 0;    // why, as last_file_error_code gave it
  // Where the records go once they outgrow their first block; null for the
  // heap alone.
  record_room* room = nullptr;
};

// A band with more entries than its sheet may hold: it gets no sheet, and
// ends the run when one is asked for.
inline bool over_limit(const band_file& band) {
  return band.lines > static_cast<std::int32_t>(MAX_LINE);
}

// Marks the band's file as failed, keeping the system's reason for the last
// file operation on this thread; needs no memory.
inline void note_write_error(band_file& band) {
  band.failed = true;
  band.error = last_file_error_code();
}

// Appends one entry, as the distribution hands it to the band: the entry and
// its line end go to the file at the band's next write.
void add_entry(band_file& band, std::string_view entry);

// Grows a band's records: a little at first, then at once to what a full
// sheet holds, in a slice of the band's room where it has one, so that a full
// band is copied once and touches no page it does not fill.
void grow_records(band_file& band);

// As add_entry, for an entry of `size` bytes already made a record.
// Inlined: the distribution asks it once a QSO.
[[gnu::always_inline]] inline void add_record(band_file& band, const entry_record& r,
                                              std::size_t size) {
  if (band.records.size() == band.records.capacity()) grow_records(band);
  band.records.push_back(r);
  band.pending += size + 2;
  ++band.lines;
}

// The text of one held entry, spelt out in `scratch` when it is a record.
std::string_view entry_text(const band_file& band, const entry_record& r, record_text& scratch);

// Calls `take` with every entry the band holds, in the order written.
template <typename F>
void for_each_entry(const band_file& band, F&& take) {
  record_text scratch;
  for (const entry_record& r : band.records) take(entry_text(band, r, scratch));
}

// The entries, for tests and tools.
std::vector<std::string> entries_of(const band_file& band);

// Appends to the band's file its bytes of the held records from `from` up to
// `to`, each entry and its CR LF, put together in `buffer` (at least 32
// bytes): one write when they fit, else as many as it takes. False on a
// write error.
bool write_entries(band_file& band, std::size_t from, std::size_t to, char* buffer,
                   std::size_t capacity);
