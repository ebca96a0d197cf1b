#include "base/band_file.h"

#include <algorithm>
#include <cstring>

void grow_records(band_file& band) {
  constexpr std::size_t FIRST = 1024;
  record_store& records = band.records;
  const std::size_t size = records.size();
  if (over_limit(size)) {
    records.clear();
    band.long_entries.clear();
    return;
  }
  if (size >= FIRST && band.room != nullptr && band.room->slice_records() > size) {
    if (entry_record* slice = band.room->take_slice()) {
      records.move_into(slice, band.room->slice_records());
      return;
    }
  }
  records.reserve(size < FIRST ? FIRST : MAX_LINE + 1);
}

void add_entry(band_file& band, std::string_view entry) {
  if (entry.size() <= RECORD_TEXT) return add_record(band, record_of(entry));
  // Room first: a band past MAX_LINE may drop its long entries as it grows,
  // and the record names the place this one takes.
  if (band.records.size() == band.records.capacity()) grow_records(band);
  add_record(band, {band.long_entries.size(), LONG_ENTRY});
  band.long_entries.emplace_back(entry);
}

std::string_view entry_text(const band_file& band, const entry_record& r, record_text& scratch) {
  if (record_length(r) == LONG_ENTRY) return band.long_entries[r.high];
  return scratch.spell(r);
}
