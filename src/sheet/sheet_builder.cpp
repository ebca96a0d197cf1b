#include "sheet/sheet_builder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/failure.h"
#include "base/shift_jis.h"

namespace {

constexpr std::size_t WRITE_BLOCK = 64 * 1024;
constexpr std::size_t PREFETCH_AHEAD = 8;

void prefetch(const char* at) {
#if defined(__GNUC__)
  __builtin_prefetch(at);
#else
  (void)at;
#endif
}

// The sheet goes out over the band file from its start through one buffer,
// every '\n' as CR LF; the file is cut to the sheet's length at the end.
struct sheet_output {
  band_file& band;
  std::vector<char>& buffer;
  std::size_t used = 0;
  std::uint64_t written = 0;

  void flush() {
    if (used == 0) return;
    const std::size_t stored = write_output_at(band.file, written, buffer.data(), used);
    if (stored != used) {
      // The file ends where the sheet stopped: nothing of the band file is
      // left behind it.
      (void)set_output_length(band.file, written + stored);
      fail(operation::BUILD_SHEET, "Write Error");
    }
    written += used;
    used = 0;
  }

  // Room for `size` bytes straight in the buffer, for a text put together in
  // place; `commit` then takes the first `count` of them.
  char* reserve(std::size_t size) {
    if (buffer.size() - used < size) {
      flush();
      if (buffer.size() < size) buffer.resize(size);
    }
    return buffer.data() + used;
  }
  void commit(std::size_t count) { used += count; }

  // Headings, line breaks, header and footer: a few bytes each, and the only
  // texts that hold line feeds.
  void text(std::string_view text) {
    for (const char c : text) {
      if (buffer.size() - used < 2) flush();
      if (c == '\n') buffer[used++] = '\r';
      buffer[used++] = c;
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

  void put(std::string_view entry) {
    const unsigned char group = entry.empty() ? 0 : static_cast<unsigned char>(entry.front());
    if (group != previous_group) {
      const std::uint16_t wide = to_full_width(group);
      const char heading[] = {'\n', '\n', static_cast<char>(wide >> 8),
                              static_cast<char>(wide & 0xFF), ':'};
      out.text(std::string_view(heading, sizeof heading));
      carry.column_count = 0;
      on_line = 0;
    } else if (on_line == 0) {
      out.text("\n   ");
    }

    // The blank, the call and its padding, put together in place; the call is
    // never longer than its key. Sixteen more bytes let the padding go in as
    // one fixed-size store.
    const std::string_view key = layout.by_mode ? first_token(entry) : entry;
    const auto width = static_cast<std::size_t>(std::max<std::int16_t>(layout.column_width, 0));
    char* const start = out.reserve(1 + key.size() + width + 16);
    char* at = start;
    *at++ = ' ';
    // The rule that made the key turns it back into the call.
    const std::size_t call_size = make_key(layout.key, key, at);
    at += call_size;
    // A call longer than the field is written whole.
    if (call_size < width) {
      const std::size_t pad = width - call_size;
      if (pad <= 16)
        std::memcpy(at, "                ", 16);
      else
        std::memset(at, ' ', pad);
      at += pad;
    }
    out.commit(static_cast<std::size_t>(at - start));

    ++stations;
    carry.column_count = static_cast<std::int16_t>(carry.column_count + 1);
    on_line = static_cast<std::int16_t>(on_line + 1 == layout.per_line ? 0 : on_line + 1);
    previous_group = group;
  }
};

void write_stations(station_writer& writer, const std::vector<entry_record>& records,
                    std::size_t count) {
  record_text texts[2];
  std::string_view current = count > 0 ? texts[0].spell(records[0]) : std::string_view();
  for (std::size_t i = 0; i < count; ++i) {
    // Of a run of entries of the same station, the last one stands for it.
    if (i + 1 < count) {
      const std::string_view next = texts[(i + 1) % 2].spell(records[i + 1]);
      const bool same = same_record(records[i], records[i + 1]) || same_station(current, next);
      if (!same) writer.put(current);
      current = next;
    } else {
      writer.put(current);
    }
  }
}

void write_stations(station_writer& writer, const std::vector<std::string_view>& entries) {
  const std::size_t count = entries.size();
  for (std::size_t i = 0; i < count; ++i) {
    // Sorted, the entries are visited out of the order they stand in memory:
    // ask for the text of one a few steps ahead.
    if (i + PREFETCH_AHEAD < count) prefetch(entries[i + PREFETCH_AHEAD].data());
    // Of a run of entries of the same station, the last one stands for it.
    if (i + 1 == count || !same_station(entries[i], entries[i + 1])) writer.put(entries[i]);
  }
}

}  // namespace

std::int16_t build_sheet(band_file& band, const sheet_layout& layout, sheet_carry& carry,
                         sheet_workspace& work) {
  if (band.lines > static_cast<std::int32_t>(MAX_LINE)) fail(operation::LOAD_BAND, "Over MAX_LINE");

  sheet_output out{band, work.out};
  station_writer writer{out, layout, carry};
  or_out_of_memory(operation::TAKE_TOKEN, [&] {
    if (work.out.size() < WRITE_BLOCK) work.out.resize(WRITE_BLOCK);
    if (band.longest <= RECORD_TEXT) {
      if (work.records.size() < static_cast<std::size_t>(band.lines))
        work.records.resize(static_cast<std::size_t>(band.lines));
      std::size_t count = 0;
      for_each_entry(band, [&](std::string_view e) {
        if (count == work.records.size()) work.records.resize(2 * count + 16);
        work.records[count++] = record_of(e);
      });
      order_records(work.records, count, work.spare, work.counts);
      write_header(out, layout, band.name);
      write_stations(writer, work.records, count);
    } else {
      std::vector<std::string_view>& entries = work.entries;
      entries.clear();
      for_each_entry(band, [&](std::string_view e) { entries.push_back(e); });
      order_entries(entries);
      write_header(out, layout, band.name);
      write_stations(writer, entries);
    }
    write_footer(out, layout, writer.stations);
  });
  out.flush();
  if (!set_output_length(band.file, out.written) || !close_output(band.file))
    fail(operation::BUILD_SHEET, "Write Error");
  return writer.stations;
}
