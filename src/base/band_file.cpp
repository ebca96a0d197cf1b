/*
 * Stores a band's entries as fixed-size records, with entries over RECORD_TEXT bytes held once in
 * a side list that their records index. Both kinds pass through add_record, which counts every
 * entry, and entry_text turns a record back into text.
 */
#include "base/band_file.h"

#include <algorithm>
#include <cstring>
#include <functional>

void grow_records(band_file& file) {
  constexpr std::size_t FIRST = 1024;
  record_store& records = file.records;
  const std::size_t size = records.size();
  if (over_limit(size)) {
    // entry_count is left alone, so over_limit still holds for the band after its entries are
    // gone.
    records.clear();
    file.long_entries.clear();
    file.long_entry_at.clear();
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
  const std::size_t hash = std::hash<std::string_view>{}(entry);
  const auto [first, last] = file.long_entry_at.equal_range(hash);
  // Different texts can share a hash, so the text itself decides.
  for (auto at = first; at != last; ++at)
    if (file.long_entries[at->second] == entry) return add_record(file, {at->second, LONG_ENTRY});
  file.long_entry_at.emplace(hash, file.long_entries.size());
  add_record(file, {file.long_entries.size(), LONG_ENTRY});
  file.long_entries.emplace_back(entry);
}

void release_long_entries(band_file& file) {
  // Swapping with an empty temporary gives the memory back, where clear() would keep the vector's
  // capacity.
  std::vector<std::string>().swap(file.long_entries);
  std::unordered_multimap<std::size_t, std::uint64_t>().swap(file.long_entry_at);
}

std::string_view entry_text(const band_file& file, const entry_record& r, record_text& scratch) {
  if (record_length(r) == LONG_ENTRY) {
    assert(r.high < file.long_entries.size());
    return file.long_entries[r.high];
  }
  return scratch.spell(r);
}
