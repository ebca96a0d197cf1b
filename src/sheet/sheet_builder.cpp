#include "sheet/sheet_builder.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "base/byte_words.h"
#include "base/failure.h"
#include "base/line_end.h"
#include "base/shift_jis.h"
#include "base/tokens.h"
#include "platform/cpu.h"

namespace {

constexpr std::size_t PREFETCH_AHEAD = 8;

// Appends `size` bytes of a sheet; a failure ends the run, which takes the
// band file away again.
void write_sheet_bytes(band_file& file, const char* bytes, std::size_t size) {
  if (!append_output(file.output, bytes, size)) {
    note_write_error(file);
    fail(operation::BUILD_SHEET, "Write Error");
  }
}

// Every line of a sheet ends so, the header's and footer's as well as those
// the headings and line breaks between stations open.
char* put_line_end(char* at) {
  std::memcpy(at, LINE_END.data(), LINE_END.size());
  return at + LINE_END.size();
}

// The sheet goes out into the band's empty file through one buffer, every
// '\n' as LINE_END.
struct sheet_output {
  band_file& file;
  text_buffer& buffer;
  std::size_t used = 0;

  void flush() {
    if (used == 0) return;
    write_sheet_bytes(file, buffer.bytes.get(), used);
    used = 0;
  }

  // Room for `size` bytes straight in the buffer, for a text put together in
  // place; `commit` then takes the first `count` of them. Inlined, once a
  // station; the write behind a full buffer is not.
  [[gnu::always_inline]] char* reserve(std::size_t size) {
    if (buffer.size - used < size) make_room(size);
    return buffer.bytes.get() + used;
  }
  [[gnu::noinline]] void make_room(std::size_t size) {
    flush();
    if (buffer.size < size) buffer.grow(size);
  }
  void commit(std::size_t count) { used += count; }

  // Headings, line breaks, header and footer: a few bytes each, and the only
  // texts that hold line feeds.
  void text(std::string_view text) {
    for (const char c : text) {
      char* const at = reserve(LINE_END.size() + 1);
      if (c == '\n') {
        commit(static_cast<std::size_t>(put_line_end(at) - at));
      } else {
        *at = c;
        commit(1);
      }
    }
  }

  void blanks(int count) {
    if (count > 0) text(std::string(static_cast<std::size_t>(count), ' '));
  }
};

// The header and footer are centred on the width of a full line, a 16-bit
// product; a narrow sheet gets no blanks at all.
std::int16_t line_width(const sheet_layout& layout) {
  return static_cast<std::int16_t>(layout.column_width * layout.per_line);
}

void write_header(sheet_output& out, const sheet_layout& layout, const std::string& name) {
  out.blanks(line_width(layout) / 2 - 23);
  std::string header = ">>>>>>  DupeCheckSheet  File : ";
  // Right-aligned in twelve columns; a longer name, directory and all, is
  // written whole.
  if (name.size() < 12) header.append(12 - name.size(), ' ');
  header.append(name).append("  <<<<<<\n");
  out.text(header);
}

void write_footer(sheet_output& out, const sheet_layout& layout, std::int16_t stations) {
  out.text("\n\n");
  out.blanks(static_cast<std::int16_t>(line_width(layout) - 37) / 2);
  char text[64];
  std::snprintf(text, sizeof text, ">>>>>>      Stations  = %5d      <<<<<<\n", stations);
  out.text(text);
}

// What kind of entry a record holds, as far as telling stations apart goes.
struct entry_shape {
  enum kind_type : std::uint8_t {
    other,     // anything the general rules must look at
    key,       // a key of its own and nothing else
    key_mode,  // a key, one blank and a mode's name, no other blank
  } kind;
  std::uint8_t key_size = 0;  // of a key_mode entry: where its blank stands
};

// The last two shapes are the entries the distribution makes. Their station is
// their whole text, so two of them are one station exactly when their records
// are equal. Inlined: it is asked once a record.
[[gnu::always_inline]] inline entry_shape shape_of(const entry_record& r) {
  const std::size_t size = record_length(r);
  if (size == 0) return {entry_shape::other};
  // Padding and the length byte are never blanks.
  const std::uint64_t first = byte_words::bytes_equal_to(first_word(r), ' ');
  const std::uint64_t second = byte_words::bytes_equal_to(second_word(r), ' ');
  if ((first | second) == 0) return {entry_shape::key};
  // One blank, neither first nor last.
  const std::uint64_t blanks = first | second;
  if ((first != 0 && second != 0) || byte_words::more_than_one_set(blanks))
    return {entry_shape::other};
  const std::size_t blank =
      first != 0 ? byte_words::first_marked(first) : 8 + byte_words::first_marked(second);
  if (blank < 1 || blank + 2 > size) return {entry_shape::other};
  return {entry_shape::key_mode, static_cast<std::uint8_t>(blank)};
}

struct station_writer {
  sheet_output& out;
  const sheet_layout& layout;
  sheet_carry& carry;
  // A band starts as if a blank had opened its first group, which no key does.
  unsigned char previous_group = ' ';
  std::int16_t stations = 0;
  // The count since the last heading, modulo a line's stations, kept as the
  // count goes so that no station costs a division. The count never goes
  // negative: a band holds at most 10000 stations.
  std::int16_t on_line = static_cast<std::int16_t>(carry.column_count % layout.per_line);
  static_assert(MAX_ENTRIES <= INT16_MAX, "a band's stations are counted in 16 bits");
  record_text scratch{};
  // A call turned back from its key, for the field writer to copy.
  std::vector<char> spelt_call{};
  sheet_listing* listing = nullptr;

  // The heading of a new group, or the break of a full line.
  void open_field(unsigned char group) {
    if (group != previous_group) {
      char* const at = out.reserve(2 * LINE_END.size() + 4);
      const auto head = static_cast<std::size_t>(put_line_end(put_line_end(at)) - at);
      const std::string utf8 = layout.utf8 ? full_width_utf8(group) : std::string();
      std::size_t size = utf8.size();
      if (size > 0) {
        std::memcpy(at + head, utf8.data(), size);
      } else {
        // A byte with no full-width form goes out as it always did, its high byte 0.
        const std::uint16_t wide = to_full_width(group);
        at[head] = static_cast<char>(wide >> 8);
        at[head + 1] = static_cast<char>(wide & 0xFF);
        size = 2;
      }
      at[head + size] = ':';
      out.commit(head + size + 1);
      carry.column_count = 0;
      on_line = 0;
    } else if (on_line == 0) {
      // Three blanks stand for a heading, so that the fields line up under
      // those of the heading's line.
      char* const at = put_line_end(out.reserve(LINE_END.size() + 3));
      std::memcpy(at, "   ", 3);
      out.commit(LINE_END.size() + 3);
    }
  }

  void close_field(unsigned char group) {
    ++stations;
    carry.column_count = static_cast<std::int16_t>(carry.column_count + 1);
    on_line = static_cast<std::int16_t>(on_line + 1 == layout.per_line ? 0 : on_line + 1);
    previous_group = group;
  }

  std::size_t field_width() const {
    return static_cast<std::size_t>(std::max<std::int16_t>(layout.column_width, 0));
  }

  // Every station goes on the sheet here: its heading or line break, a blank,
  // the call and blanks to the column's width; a call longer than the column
  // is written whole. `call` must be readable for eight bytes, so that a short
  // one goes out as one word. Inlined into both callers: a call for every
  // station costs a band's sheet some 2 %.
  [[gnu::always_inline]] void write_field(const char* call, std::size_t size, unsigned char group) {
    // Most stations follow one of their group on the same line: nothing to open.
    if (group != previous_group || on_line == 0) open_field(group);
    const std::size_t width = field_width();
    const std::size_t field = 1 + std::max(size, width);
    // The fixed-size stores may run past the field.
    char* const at = out.reserve(field + 16);
    if (size <= 8 && width < 16) {
      // Nearly every field: blanks over it all, the call's word, then blanks
      // again over whatever stood behind the call in that word.
      std::memcpy(at, "                ", 16);
      std::memcpy(at + 1, call, 8);
      std::memcpy(at + 1 + size, "        ", 8);
    } else {
      at[0] = ' ';
      std::memcpy(at + 1, call, size);
      if (size < width) std::memset(at + 1 + size, ' ', width - size);
    }
    out.commit(field);
    close_field(group);
    if (listing != nullptr) {
      if (unspelt)
        listing->stations.push_back({group, {}, {}, false, {}});
      else
        listing->stations.push_back({group, std::string(call, size), {}, true, {}});
    }
  }

  // The station just written was the one of `entry`, the last of its run,
  // whose record is `r`.
  void listed(std::string_view entry, const entry_record& r) const {
    if (listing == nullptr) return;
    listed_station& s = listing->stations.back();
    if (layout.by_mode && s.spelt) s.mode = nth_token(entry, 2);
    if (listing->with_entries || !s.spelt) s.last = r;
  }

  // Set while a station of an entry too long for a record is put, when the
  // listing spells those later.
  bool unspelt = false;

  void put(std::string_view entry) {
    const unsigned char group = entry.empty() ? 0 : static_cast<unsigned char>(entry.front());
    const std::string_view key = layout.by_mode ? first_token(entry) : entry;
    // The rule that made the key turns it back into the call, never longer.
    if (spelt_call.size() < key.size() + 8) spelt_call.resize(key.size() + 8);
    const std::size_t call_size = make_key(layout.keyed_by, key, spelt_call.data());
    write_field(spelt_call.data(), call_size, group);
  }

  // A record's entry spelt out and put as text. Kept out of line, so that
  // the record's put below stays small enough to inline.
  [[gnu::noinline]] void put_spelt(const entry_record& r) { put(scratch.spell(r)); }

  // As put, for the entry of a record: a key of up to eight bytes that is the
  // call reversed is spelt straight from the record's word.
  [[gnu::always_inline]] void put(const entry_record& r, entry_shape shape) {
    const std::size_t size = record_length(r);
    const std::size_t key_size = shape.kind == entry_shape::key_mode ? shape.key_size : size;
    if (shape.kind == entry_shape::other ||
        (shape.kind == entry_shape::key_mode && !layout.by_mode) || key_size > 8)
      return put_spelt(r);
    const std::uint64_t key = first_word(r) & byte_words::low_bytes(key_size);
    std::uint64_t call;
    if (!word_key(layout.keyed_by, key, key_size, call)) return put_spelt(r);
    call = byte_words::from_memory_order(call);
    char spelt[8];
    std::memcpy(spelt, &call, 8);
    write_field(spelt, key_size, static_cast<unsigned char>(key & 0xFF));
  }
};

// Inlined into the walk over the stations, with the record's put: a call for
// every station costs its time.
[[gnu::always_inline]] inline void put_station(station_writer& writer, const entry_record& r,
                                               entry_shape shape, record_text& scratch) {
  writer.put(r, shape);
  if (writer.listing != nullptr) writer.listed(scratch.spell(r), r);
}

void write_stations(station_writer& writer, const entry_record* records, std::size_t count) {
  record_text texts[2];
  entry_shape shape = count > 0 ? shape_of(records[0]) : entry_shape{entry_shape::other};
  for (std::size_t i = 0; i < count; ++i) {
    // Of a run of entries of the same station, the last one stands for it.
    if (i + 1 < count) {
      const entry_shape next_shape = shape_of(records[i + 1]);
      const bool same =
          same_record(records[i], records[i + 1]) ||
          ((shape.kind == entry_shape::other || next_shape.kind == entry_shape::other) &&
           same_station(texts[0].spell(records[i]), texts[1].spell(records[i + 1])));
      if (!same) put_station(writer, records[i], shape, texts[0]);
      shape = next_shape;
    } else {
      put_station(writer, records[i], shape, texts[0]);
    }
  }
}

void write_stations(station_writer& writer, const std::vector<spelt_entry>& entries) {
  const std::size_t count = entries.size();
  const bool unspelt = writer.listing != nullptr && writer.listing->long_unspelt;
  for (std::size_t i = 0; i < count; ++i) {
    // Sorted, the entries are visited out of the order they stand in memory:
    // ask for the text of one a few steps ahead.
    if (i + PREFETCH_AHEAD < count) prefetch(entries[i + PREFETCH_AHEAD].text.data());
    // Of a run of entries of the same station, the last one stands for it.
    if (i + 1 == count || !same_station(entries[i].text, entries[i + 1].text)) {
      writer.unspelt = unspelt && record_length(entries[i].record) == LONG_ENTRY;
      writer.put(entries[i].text);
      writer.listed(entries[i].text, entries[i].record);
    }
  }
  writer.unspelt = false;
}

// Views into the band's long entries and into its records spelt out, each
// beside its record.
void spell_entries(const band_file& file, sheet_workspace& work) {
  const std::size_t count = file.records.size();
  work.texts.resize(16 * count);
  std::vector<spelt_entry>& entries = work.entries;
  entries.clear();
  for (std::size_t i = 0; i < count; ++i) {
    const entry_record& r = file.records[i];
    if (record_length(r) == LONG_ENTRY) {
      entries.push_back({file.long_entries[r.high], r});
    } else {
      store_record(r, work.texts.data() + 16 * i);
      entries.push_back({{work.texts.data() + 16 * i, record_length(r)}, r});
    }
  }
}

// The sheet, header to footer, through `out`.
void put_sheet(band_file& file, const sheet_layout& layout, sheet_output& out,
               station_writer& writer, sheet_workspace& work) {
  if (file.long_entries.empty()) {
    if (work.spare.size() < file.records.size()) work.spare.resize(file.records.size());
    order_records(file.records.data(), file.records.size(), work.spare.data());
    write_header(out, layout, file.name);
    write_stations(writer, file.records.data(), file.records.size());
    return write_footer(out, layout, writer.stations);
  }
  spell_entries(file, work);
  order_entries(work.entries);
  write_header(out, layout, file.name);
  write_stations(writer, work.entries);
  write_footer(out, layout, writer.stations);
}

void finish_sheet(band_file& file) {
  if (!close_output(file.output)) {
    note_write_error(file);
    fail(operation::BUILD_SHEET, "Write Error");
  }
}

}  // namespace

void text_buffer::grow(std::size_t at_least) {
  if (size >= at_least) return;
  bytes.reset(new char[at_least]);
  size = at_least;
}

std::int16_t build_sheet(band_file& file, const sheet_layout& layout, sheet_carry& carry,
                         sheet_workspace& work, sheet_listing* listing) {
  if (over_limit(file)) fail(operation::LOAD_BAND, "Over MAX_LINE");
  assert(layout.per_line >= 1);

  sheet_output out{file, work.out};
  station_writer writer{out, layout, carry};
  writer.listing = listing;
  or_out_of_memory(operation::TAKE_TOKEN, [&] {
    if (work.out.size < WRITE_BLOCK) work.out.grow(WRITE_BLOCK);
    // At most a station an entry: no list grown and copied on the way.
    if (listing != nullptr) listing->stations.reserve(file.records.size());
    put_sheet(file, layout, out, writer, work);
  });
  out.flush();
  finish_sheet(file);
  return writer.stations;
}

station_name name_of(const band_file& file, const sheet_layout& layout, const listed_station& s) {
  if (s.spelt) return {s.call, s.mode};
  record_text scratch;
  const std::string_view entry = entry_text(file, s.last, scratch);
  const std::string_view key = layout.by_mode ? first_token(entry) : entry;
  station_name name;
  // As the sheet's walk spells it: the key turned back by its rule, which
  // leaves a call no longer than its key and writes up to 8 bytes past it.
  // Then held in its own bytes alone, so that the calls of later stations
  // fit where the entries of earlier ones stood.
  name.call.resize(key.size() + 8);
  name.call.resize(make_key(layout.keyed_by, key, name.call.data()));
  name.call.shrink_to_fit();
  if (layout.by_mode) name.mode = nth_token(entry, 2);
  return name;
}

void spell_long_stations(band_file& file, const sheet_layout& layout,
                         std::vector<listed_station>& stations) {
  for (listed_station& s : stations) {
    if (s.spelt) continue;
    station_name name = name_of(file, layout, s);
    s.call = std::move(name.call);
    s.mode = std::move(name.mode);
    s.spelt = true;
    // Stations are told apart by their text, so no other stands at this one.
    std::string().swap(file.long_entries[s.last.high]);
  }
  release_long_entries(file);
}
