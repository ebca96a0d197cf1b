/*
 * Prints the console report band by band and has the sheets built on the way. For a band with
 * lines, sort runs between the file name and the count, and g_run.stations is read after it, so
 * that order has to stay.
 */
#include "run/band_report.h"

#include <cstdio>
#include <string_view>

#include "distribute/band_table.h"
#include "run/run_state.h"
#include "sheet/sheet_writer.h"

namespace {

void stars(const char* star, int count) {
  for (int i = 0; i < count; ++i) std::fputs(star, stdout);
}

}  // namespace

std::int16_t draw_star_bar(std::int16_t count) {
  // Nothing is drawn, but the count still goes back to be added to the total.
  if (count <= 0) return count;
  // One star per 50 stations up to 499, then one yellow per 100 up to 799,
  // then one blue per 200.
  const int q = count / 50;
  const char* const red = "\x1b[31m*\x1b[m";
  const char* const green = "\x1b[32m*\x1b[m";
  const char* const yellow = "\x1b[33m*\x1b[m";
  const char* const blue = "\x1b[34m*\x1b[m";
  // 120 stations give q = 2 and three red stars; 499 give q = 9, four red and six green.
  if (q <= 3) {
    stars(red, q + 1);
  } else if (q <= 9) {
    stars(red, 4);
    stars(green, q - 3);
  } else if (q <= 15) {
    stars(red, 4);
    stars(green, 6);
    // 650 stations give q = 13, so (13 - 10) / 2 + 1 = 2 yellow.
    stars(yellow, (q - 10) / 2 + 1);
  } else {
    stars(red, 4);
    stars(green, 6);
    stars(yellow, 3);
    // 1000 stations give q = 20, so (20 - 16) / 4 + 1 = 2 blue.
    stars(blue, (q - 16) / 4 + 1);
  }
  return count;
}

void print_band_report() {
  const int bands = band_count_for(g_run.log_type);
  for (int b = 0; b < bands; ++b) {
    const band_state& band = g_run.bands[b];
    const std::string_view label = BANDS[b].label;
    // A string_view need not end in a zero byte, so printf gets the length.
    const int width = static_cast<int>(label.size());
    if (band.lines_written != 0) {
      std::printf("%.*s : %s", width, label.data(), band.file_name.c_str());
      // A failure inside sort ends the run with its message on this line.
      g_run.previous_group = ' ';
      sort(band.file_name);
      std::printf(",  %5d  QSO(s)", g_run.stations);
      g_run.total_stations += draw_star_bar(g_run.stations);
    } else {
      std::printf("%.*s : %s,      0  QSO", width, label.data(), band.file_name.c_str());
    }
    std::fputs("\n", stdout);
  }
}
