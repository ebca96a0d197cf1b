// A band file of arbitrary bytes through sort: whatever it holds, the sheet
// must come out framed by its header and footer as DOS text, with a station
// count the entries allow.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "run/failure.h"
#include "run/run_state.h"
#include "sheet/band_file_loading.h"
#include "sheet/sheet_writer.h"

namespace {

const std::string BAND_FILE = "B.19D";

// The first two bytes choose the layout and how the entries are read back.
struct options {
  std::int16_t stations_per_line = 1;
  std::int16_t column_width = 9;
  log_kind log_type = log_kind::zlog;
  bool mode = false;
};

options read_options(std::uint8_t layout, std::uint8_t reading) {
  options o;
  o.stations_per_line = static_cast<std::int16_t>(1 + layout % 20);
  o.column_width = (reading & 1) != 0 ? 11 : 9;
  o.log_type = (reading & 2) != 0 ? log_kind::ccc : log_kind::zlog;
  o.mode = (reading & 4) != 0;
  return o;
}

std::string blanks(int count) {
  return std::string(static_cast<std::size_t>(std::max(count, 0)), ' ');
}

// Both are centred on a full line of stations; the name is right-aligned in
// twelve columns.
std::string expected_header(int line_width) {
  return blanks(line_width / 2 - 23) + ">>>>>>  DupeCheckSheet  File :        " + BAND_FILE +
         "  <<<<<<\r\n";
}

std::string expected_footer(int line_width, int stations) {
  char count[64];
  std::snprintf(count, sizeof count, ">>>>>>      Stations  = %5d      <<<<<<\r\n", stations);
  return "\r\n\r\n" + blanks((line_width - 37) / 2) + count;
}

bool starts_with(std::string_view text, std::string_view part) {
  return text.size() >= part.size() && text.compare(0, part.size(), part) == 0;
}

bool ends_with(std::string_view text, std::string_view part) {
  return text.size() >= part.size() &&
         text.compare(text.size() - part.size(), part.size(), part) == 0;
}

void check_sheet(std::size_t lines) {
  std::string sheet;
  require(read_bytes(BAND_FILE, sheet), "the sheet replaces the band file");
  const int line_width = g_run.column_width * g_run.stations_per_line;
  const std::string header = expected_header(line_width);
  const std::string footer = expected_footer(line_width, g_run.stations);
  require(sheet.size() >= header.size() + footer.size(), "header and footer both fit");
  require(starts_with(sheet, header), "the sheet opens with its centred header");
  require(ends_with(sheet, footer), "the sheet closes with the footer holding the station count");
  require(only_cr_lf_line_ends(sheet), "every sheet line ends in CR LF");

  // A negative count turns huge here and fails as well.
  require(static_cast<std::size_t>(g_run.stations) <= lines, "no more stations than entries");
  require(lines == 0 || g_run.stations >= 1, "entries give at least one station");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::size_t skip = std::min<std::size_t>(size, 2);
  const options opts = read_options(size > 0 ? data[0] : 0, size > 1 ? data[1] : 0);
  const std::string_view band_file(reinterpret_cast<const char*>(data) + skip, size - skip);
  const std::size_t lines = line_count(as_read(band_file));

  enter_scratch_dir();
  write_bytes(BAND_FILE, band_file);
  g_run = run_state{};
  g_run.log_type = opts.log_type;
  g_run.mode_option = opts.mode;
  g_run.stations_per_line = opts.stations_per_line;
  g_run.column_width = opts.column_width;
  g_run.previous_group = ' ';
  bool too_many = false;
  bool failed = false;
  try {
    sort(BAND_FILE);
  } catch (const run_failure& f) {
    // The program's own way out with a message: not a finding in itself.
    failed = true;
    too_many = f.message == "read_file: Over MAX_LINE\n";
  }
  require(too_many == (lines > MAX_LINE), "a band file fails exactly when it passes MAX_LINE");
  if (too_many) {
    std::string kept;
    require(read_bytes(BAND_FILE, kept) && kept == band_file,
            "a band file that fails to load stays as it was");
  } else if (!failed) {
    check_sheet(lines);
  }
  std::remove(BAND_FILE.c_str());
  leave_scratch_dir();
  return 0;
}
