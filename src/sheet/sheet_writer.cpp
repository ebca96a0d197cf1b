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

// One station's bytes are put together here before they go out in one write;
// it lives for the run so that a station costs no allocation once it has grown
// to the longest call.
std::string g_field;

// The band being built; its storage serves every band of the run.
text_lines g_entries;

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

  // The blank, the call and its padding, put together in one piece; the call
  // is never longer than its key.
  const std::string_view key = g_run.mode_option ? first_token(entry) : entry;
  const auto width = static_cast<std::size_t>(std::max<std::int16_t>(g_run.column_width, 0));
  const std::size_t most = 1 + key.size() + width;
  if (g_field.size() < most) g_field.resize(most);
  char* const start = g_field.data();
  char* out = start;
  *out++ = ' ';
  // The same transform that made the key turns it back into the call.
  std::size_t call_size = key.size();
  if (g_run.log_type == log_kind::zlog) {
    call_size = separate_pot_copy(key, out);
  } else {
    std::memcpy(out, key.data(), call_size);
    reverse_bytes(out, call_size);
  }
  out += call_size;
  // A call longer than the field is written whole.
  if (call_size < width) {
    std::memset(out, ' ', width - call_size);
    out += width - call_size;
  }
  // Cut from a line at its line feed, the call holds none.
  if (!write_text_run(sheet, std::string_view(start, static_cast<std::size_t>(out - start))))
    fail("sort", "Write Error");

  ++g_run.stations_written;
  g_run.column_count = static_cast<std::int16_t>(g_run.column_count + 1);
  g_run.previous_group = group;
}

void sort(const std::string& file_name) {
  text_lines& entries = g_entries;
  read_file(file_name, entries);
  order_entries(entries.lines);

  text_writer sheet;
  if (!create_text_writer(sheet, file_name)) fail("sort", "Open Error");
  write_header(sheet, file_name);

  const std::size_t count = entries.lines.size();
  try {
    for (std::size_t i = 0; i < count; ++i)
      if (i + 1 == count || !same_station(entries.lines[i], entries.lines[i + 1]))
        put_station(sheet, entries.lines[i]);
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
