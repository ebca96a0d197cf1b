#include "base/band_file.h"

#include <algorithm>
#include <cstring>

void grow_records(band_file& band) {
  constexpr std::size_t FIRST = 1024;
  record_store& records = band.records;
  const std::size_t size = records.size();
  if (size >= FIRST && band.room != nullptr && band.room->slice_records() > size) {
    if (entry_record* slice = band.room->take_slice()) {
      records.move_into(slice, band.room->slice_records());
      return;
    }
  }
  records.reserve(size < FIRST ? FIRST : size < MAX_LINE + 1 ? MAX_LINE + 1 : 2 * size);
}

void add_entry(band_file& band, std::string_view entry) {
  if (entry.size() <= RECORD_TEXT) return add_record(band, record_of(entry), entry.size());
  add_record(band, {band.long_entries.size(), LONG_ENTRY}, entry.size());
  band.long_entries.emplace_back(entry);
}

std::string_view entry_text(const band_file& band, const entry_record& r, record_text& scratch) {
  if (record_length(r) == LONG_ENTRY) return band.long_entries[r.high];
  return scratch.spell(r);
}

std::vector<std::string> entries_of(const band_file& band) {
  std::vector<std::string> entries;
  for_each_entry(band, [&](std::string_view e) { entries.emplace_back(e); });
  return entries;
}

bool write_entries(band_file& band, std::size_t from, std::size_t to, char* buffer,
                   std::size_t capacity) {
  std::size_t used = 0;
  const auto flush = [&] {
    const bool stored = used == 0 || append_output(band.file, buffer, used);
    used = 0;
    return stored;
  };
  for (std::size_t i = from; i < to; ++i) {
    const entry_record& r = band.records[i];
    std::size_t size = record_length(r);
    // A record goes in as its sixteen bytes, the line end over its padding.
    if (capacity - used < 18 && !flush()) return false;
    if (size != LONG_ENTRY) {
      store_record(r, buffer + used);
    } else {
      std::string_view entry = band.long_entries[r.high];
      while (capacity - used < entry.size() + 2) {
        // Room for the entry but not its line end: the entry goes whole, the
        // line end into the next piece.
        const std::size_t part = std::min(capacity - used, entry.size());
        std::memcpy(buffer + used, entry.data(), part);
        used += part;
        entry.remove_prefix(part);
        if (!flush()) return false;
      }
      std::memcpy(buffer + used, entry.data(), entry.size());
      size = entry.size();
    }
    buffer[used + size] = '\r';
    buffer[used + size + 1] = '\n';
    used += size + 2;
  }
  return flush();
}
