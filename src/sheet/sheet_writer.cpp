#include "sheet/sheet_writer.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

#include "distribute/call_key.h"
#include "distribute/tokens.h"
#include "run/failure.h"
#include "run/run_state.h"
#include "sheet/band_file_loading.h"
#include "sheet/entry_order.h"
#include "sheet/full_width.h"

namespace {

// The band being built; its storage serves every band of the run.
text_lines g_entries;

constexpr std::size_t PREFETCH_AHEAD = 8;

void prefetch(const char* at) {
#if defined(__GNUC__)
  __builtin_prefetch(at);
#else
  (void)at;
#endif
}

void write_or_fail(text_writer& sheet, std::string_view text) {
  if (!write_text(sheet, text)) fail("sort", "Write Error");
}

// The header and footer are centred on the width of a full line, a 16-bit
// product; a narrow sheet gets no blanks at all.
std::int16_t line_width() {
  return static_cast<std::int16_t>(g_run.column_width * g_run.stations_per_line);
}

void write_blanks(text_writer& sheet, int count) {
  if (count > 0) write_or_fail(sheet, std::string(static_cast<std::size_t>(count), ' '));
}

void write_header(text_writer& sheet, const std::string& file_name) {
  write_blanks(sheet, line_width() / 2 - 23);
  std::string header = ">>>>>>  DupeCheckSheet  File : ";
  // Right-aligned in twelve columns; a longer name, directory and all, is
  // written whole.
  if (file_name.size() < 12) header.append(12 - file_name.size(), ' ');
  header.append(file_name).append("  <<<<<<\n");
  write_or_fail(sheet, header);
}

void write_footer(text_writer& sheet) {
  write_or_fail(sheet, "\n\n");
  write_blanks(sheet, static_cast<std::int16_t>(line_width() - 37) / 2);
  char text[64];
  std::snprintf(text, sizeof text, ">>>>>>      Stations  = %5d      <<<<<<\n", g_run.stations);
  write_or_fail(sheet, text);
}

}  // namespace

void put_station(text_writer& sheet, std::string_view entry) {
  const unsigned char group = entry.empty() ? 0 : static_cast<unsigned char>(entry.front());
  if (group != g_run.previous_group) {
    const std::uint16_t wide = to_full_width(group);
    const char heading[] = {'\n', '\n', static_cast<char>(wide >> 8),
                            static_cast<char>(wide & 0xFF), ':'};
    write_or_fail(sheet, std::string_view(heading, sizeof heading));
    g_run.column_count = 0;
  } else if (g_run.column_count % g_run.stations_per_line == 0) {
    write_or_fail(sheet, "\n   ");
  }

  // The blank, the call and its padding, put together in place in the sheet's
  // buffer; the call is never longer than its key. Sixteen more bytes let the
  // padding go in as one fixed-size store.
  const std::string_view key = g_run.mode_option ? first_token(entry) : entry;
  const auto width = static_cast<std::size_t>(std::max<std::int16_t>(g_run.column_width, 0));
  char* const start = reserve_text_run(sheet, 1 + key.size() + width + 16);
  if (start == nullptr) fail("sort", "Write Error");
  char* out = start;
  *out++ = ' ';
  // The same transform that made the key turns it back into the call.
  std::size_t call_size = key.size();
  if (g_run.log_type == log_kind::zlog) {
    call_size = separate_pot_copy(key, out);
  } else {
    if (call_size > 0) std::memcpy(out, key.data(), call_size);
    reverse_bytes(out, call_size);
  }
  out += call_size;
  // A call longer than the field is written whole.
  if (call_size < width) {
    const std::size_t pad = width - call_size;
    if (pad <= 16)
      std::memcpy(out, "                ", 16);
    else
      std::memset(out, ' ', pad);
    out += pad;
  }
  // Cut from a line at its line feed, the call holds none.
  commit_text_run(sheet, static_cast<std::size_t>(out - start));

  ++g_run.stations_written;
  g_run.column_count = static_cast<std::int16_t>(g_run.column_count + 1);
  g_run.previous_group = group;
}

void write_stations(text_writer& sheet, const std::vector<std::string_view>& entries) {
  const std::size_t count = entries.size();
  for (std::size_t i = 0; i < count; ++i) {
    // Sorted, the entries are visited out of the order they stand in memory:
    // ask for the text of one a few steps ahead.
    if (i + PREFETCH_AHEAD < count) prefetch(entries[i + PREFETCH_AHEAD].data());
    // Of a run of entries of the same station, the last one stands for it.
    if (i + 1 == count || !same_station(entries[i], entries[i + 1])) put_station(sheet, entries[i]);
  }
}

void sort(const std::string& file_name) {
  text_lines& entries = g_entries;
  read_file(file_name, entries);
  order_entries(entries.lines);

  text_writer sheet;
  if (!create_text_writer(sheet, file_name)) fail("sort", "Open Error");
  write_header(sheet, file_name);

  try {
    write_stations(sheet, entries.lines);
  } catch (const std::bad_alloc&) {
    fail("get_nth_token_space", "Not enough memory");
  }

  // Counting through the 16-bit totals gives this band's share even after
  // they wrap.
  g_run.stations = static_cast<std::int16_t>(
      static_cast<std::uint16_t>(g_run.stations_written - g_run.stations_counted));
  g_run.stations_counted = static_cast<std::uint16_t>(g_run.stations_counted + g_run.stations);
  write_footer(sheet);
  if (!close_text_writer(sheet)) fail("sort", "Write Error");
}
