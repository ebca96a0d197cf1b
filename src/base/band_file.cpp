#include "base/band_file.h"

#include <algorithm>
#include <cstring>

void grow_records(band_file& file) {
  constexpr std::size_t FIRST = 1024;
  record_store& records = file.records;
  const std::size_t size = records.size();
  if (over_limit(size)) {
    records.clear();
    file.long_entries.clear();
    return;
  }
  if (size >= FIRST && file.room != nullptr && file.room->slice_records() > size) {
    if (entry_record* slice = file.room->take_slice()) {
      records.move_into(slice, file.room->slice_records());
      return;
    }
  }
  records.reserve(size < FIRST ? FIRST : MAX_ENTRIES + 1);
}

void add_entry(band_file& file, std::string_view entry) {
  if (entry.size() <= RECORD_TEXT) return add_record(file, record_of(entry));
  // Room first: a band past MAX_ENTRIES may drop its long entries as it grows,
  // and the record names the place this one takes.
  if (file.records.size() == file.records.capacity()) grow_records(file);
  add_record(file, {file.long_entries.size(), LONG_ENTRY});
  file.long_entries.emplace_back(entry);
}

std::string_view entry_text(const band_file& file, const entry_record& r, record_text& scratch) {
  if (record_length(r) == LONG_ENTRY) return file.long_entries[r.high];
  return scratch.spell(r);
}
