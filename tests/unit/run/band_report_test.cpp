/*
 * Checks the band report by capturing stdout, first for the coloured star bar alone and then for a
 * report over six bands. The report takes its settings, file names and line counts from the global
 * g_run and leaves the sum of stations there, so the test fills g_run before the call and reads
 * the total after it.
 */
#include "run/band_report.h"

#include <gtest/gtest.h>

#include "temp_dir.h"

namespace {

std::string bar(std::int16_t count) {
  testing::internal::CaptureStdout();
  EXPECT_EQ(draw_star_bar(count), count);
  return testing::internal::GetCapturedStdout();
}

std::string stars(int red, int green, int yellow, int blue) {
  std::string text;
  for (int i = 0; i < red; ++i) text += "\x1b[31m*\x1b[m";
  for (int i = 0; i < green; ++i) text += "\x1b[32m*\x1b[m";
  for (int i = 0; i < yellow; ++i) text += "\x1b[33m*\x1b[m";
  for (int i = 0; i < blue; ++i) text += "\x1b[34m*\x1b[m";
  return text;
}

using band_report_test = fresh_dir;

}  // namespace

TEST(draw_star_bar, grows_by_its_table) {
  struct row {
    std::int16_t count;
    int red, green, yellow, blue;
  };
  // Red gains a star per 50 up to 4, green per 50 from 200 up to 6, yellow per 100 from 500 up to
  // 3, and blue per 200 from 800. So 10000 gives 1 + 9200 / 200 = 47 blue stars.
  const row rows[] = {
      {0, 0, 0, 0, 0},   {1, 1, 0, 0, 0},    {49, 1, 0, 0, 0},     {50, 2, 0, 0, 0},
      {199, 4, 0, 0, 0}, {200, 4, 1, 0, 0},  {499, 4, 6, 0, 0},    {500, 4, 6, 1, 0},
      {599, 4, 6, 1, 0}, {600, 4, 6, 2, 0},  {799, 4, 6, 3, 0},    {800, 4, 6, 3, 1},
      {999, 4, 6, 3, 1}, {1000, 4, 6, 3, 2}, {10000, 4, 6, 3, 47},
  };
  for (const row& r : rows)
    EXPECT_EQ(bar(r.count), stars(r.red, r.green, r.yellow, r.blue)) << r.count;
}

TEST_F(band_report_test, reports_six_bands_of_a_ccc_log_and_sums_them) {
  g_run.log_type = log_kind::ccc;
  g_run.column_width = 11;
  g_run.stations_per_line = 8;
  const char* ext[] = {".19D", ".80D", ".40D", ".20D", ".15D", ".10D"};
  for (int b = 0; b < 6; ++b) g_run.bands[b].file_name = std::string("C") + ext[b];
  write_file("C.19D", "A\r\nB\r\nA\r\n");
  // A is in the file twice, so three lines make 2 stations; with the one in C.10D the total is 3.
  g_run.bands[0].lines_written = 3;
  write_file("C.10D", "Z\r\n");
  g_run.bands[5].lines_written = 1;
  testing::internal::CaptureStdout();
  print_band_report();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "[1.9MHz] : C.19D,      2  QSO(s)\x1b[31m*\x1b[m\n"
            "[3.5MHz] : C.80D,      0  QSO\n"
            "[  7MHz] : C.40D,      0  QSO\n"
            "[ 14MHz] : C.20D,      0  QSO\n"
            "[ 21MHz] : C.15D,      0  QSO\n"
            "[ 28MHz] : C.10D,      1  QSO(s)\x1b[31m*\x1b[m\n");
  EXPECT_EQ(g_run.total_stations, 3);
}
