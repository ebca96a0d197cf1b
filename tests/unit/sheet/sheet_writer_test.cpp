/*
 * Each test writes a small band file of spelt-back calls, lets sort turn it into a sheet in place,
 * and compares the bytes read back or the counts left in g_run. Layout, log type and mode option
 * reach sort through that global, and so do the previous group, the column count and the station
 * totals, which pass from one band to the next. Successive sorts within a test are therefore not
 * independent, and their order can matter.
 */
#include "sheet/sheet_writer.h"

#include <gtest/gtest.h>

#include "run/failure.h"
#include "sheet/band_file_loading.h"
#include "temp_dir.h"

namespace {

struct sheet_test : fresh_dir {
  void SetUp() override {
    // The base call comes first because it resets g_run as a whole; settings made before it would
    // be lost.
    fresh_dir::SetUp();
    g_run.log_type = log_kind::zlog;
    g_run.column_width = 9;
    g_run.stations_per_line = 3;
  }

  // The body of the sheet built from band file `lines`: what stands between
  // the header's line and the footer's "\r\n\r\n".
  std::string body_of(const std::string& lines) {
    write_file("B.19D", lines);
    // Only the previous group is reset here. The column count and station totals carry over from
    // an earlier call in the same test.
    g_run.previous_group = ' ';
    sort("B.19D");
    const std::string sheet = read_file_bytes("B.19D");
    // The 8 skips the six '<' and the CR LF. The last double line end stands before the footer,
    // since the footer itself ends in a single one.
    const std::size_t start = sheet.find("<<<<<<\r\n") + 8;
    const std::size_t stop = sheet.rfind("\r\n\r\n");
    return sheet.substr(start, stop - start);
  }
};

std::string failure_of(const std::string& name) {
  try {
    g_run.previous_group = ' ';
    sort(name);
  } catch (const run_failure& f) {
    return f.message;
  }
  return "no failure";
}

}  // namespace

TEST_F(sheet_test, lays_out_the_sample_band_byte_for_byte) {
  write_file("SAMPLE.19D",
             "CBA1AQ\r\nCBX2AQ\r\nCED3BQ\r\nCGF4CQ\r\nCH5AQ\r\nK6DQ\r\nKBA7EQ\r\nZZ8AQ\r\n"
             "ZZ9FQ/3\r\nCBA1AQ\r\n");
  g_run.previous_group = ' ';
  sort("SAMPLE.19D");
  // Ten entries give nine stations because CBA1AQ occurs twice. Headings are full-width Shift_JIS
  // letters: 'C' is 0x43, and 0x43 + 0x1F gives the 0x62 after the lead byte 0x82.
  const std::string expected =
      ">>>>>>  DupeCheckSheet  File :   SAMPLE.19D  <<<<<<\r\n\r\n\r\n"
      "\x82\x62: QA1ABC    QA2XBC    QB3DEC   \r\n"
      "    QC4FGC    QA5HC    \r\n\r\n"
      "\x82\x6a: QD6K      QE7ABK   \r\n\r\n"
      "\x82\x79: QA8ZZ     QF9ZZ/3  \r\n\r\n"
      ">>>>>>      Stations  =     9      <<<<<<\r\n";
  EXPECT_EQ(read_file_bytes("SAMPLE.19D"), expected);
  EXPECT_EQ(expected.size(), 216u);
  EXPECT_EQ(g_run.stations, 9);
}

TEST_F(sheet_test, centres_header_and_footer_on_the_line_width) {
  struct row {
    std::int16_t width, per_line;
    int header_blanks, footer_blanks;
  };
  // The blanks agree with half of what width times per_line leaves over 46 columns for the header
  // and 37 for the footer, rounded down and not below zero. For 9 by 8 that is 72, so 13 and 17.
  const row rows[] = {
      {9, 5, 0, 4},    {9, 8, 13, 17}, {9, 4, 0, 0}, {11, 4, 0, 3},
      {11, 8, 21, 25}, {11, 3, 0, 0},  {9, 6, 4, 8},
  };
  for (const row& r : rows) {
    g_run.column_width = r.width;
    g_run.stations_per_line = r.per_line;
    write_file("W.19D", "CBA1AQ\r\n");
    g_run.previous_group = ' ';
    sort("W.19D");
    const std::string sheet = read_file_bytes("W.19D");
    EXPECT_EQ(sheet.find('>'), static_cast<std::size_t>(r.header_blanks))
        << r.width << "x" << r.per_line;
    const std::size_t footer = sheet.rfind("\r\n\r\n") + 4;
    EXPECT_EQ(sheet.find('>', footer) - footer, static_cast<std::size_t>(r.footer_blanks))
        << r.width << "x" << r.per_line;
  }
}

TEST_F(sheet_test, breaks_groups_into_lines_of_stations_per_line) {
  // Exactly three stations fill the heading line; a fourth starts a continuation.
  EXPECT_EQ(body_of("A1\nA2\nA3\n"), "\r\n\r\n\x82\x60: 1A        2A        3A       ");
  EXPECT_EQ(body_of("A1\nA2\nA3\nA4\n"),
            "\r\n\r\n\x82\x60: 1A        2A        3A       \r\n    4A       ");
  g_run.stations_per_line = 1;
  EXPECT_EQ(body_of("A1\nA2\nB1\n"),
            "\r\n\r\n\x82\x60: 1A       \r\n    2A       \r\n\r\n\x82\x61: 1B       ");
}

TEST_F(sheet_test, writes_long_calls_whole_and_groups_by_exact_byte) {
  EXPECT_EQ(body_of("CBA1AQXXXXXXX\nCBA2AQ\nc1\n"),
            "\r\n\r\n\x82\x62: XXXXXXXQA1ABC QA2ABC   \r\n\r\n\x82\x83: 1c       ");
}

TEST_F(sheet_test, restores_ccc_calls_by_reversing) {
  g_run.log_type = log_kind::ccc;
  g_run.column_width = 11;
  EXPECT_EQ(body_of("1/CBA1AQ\nCBA1AQ\n"),
            "\r\n\r\n\x82\x50: QA1ABC/1   \r\n\r\n\x82\x62: QA1ABC     ");
}

TEST_F(sheet_test, heads_unprintable_and_empty_keys_with_zero_bytes) {
  // The length 34 is given because the text holds zero bytes, which would end a plain literal
  // early. Both empty lines make one station of nine blanks.
  EXPECT_EQ(body_of("\n\n\x01Q\n"),
            std::string("\r\n\r\n\0\0:          \r\n\r\n\0\x01: Q\x01       ", 34));
}

TEST_F(sheet_test, counts_each_mode_of_a_station_with_the_mode_option) {
  g_run.mode_option = true;
  EXPECT_EQ(body_of("CBA1AQ C\nCBA1AQ P\nCBA1AQ C\nCBA1AQ/1 C\n"),
            "\r\n\r\n\x82\x62: QA1ABC    QA1ABC    QA1ABC/1 ");
  EXPECT_EQ(g_run.stations, 3);
}

TEST_F(sheet_test, carries_the_column_count_into_an_entry_that_opens_with_a_blank) {
  g_run.mode_option = true;
  // Three stations leave the count at a multiple of the line: the blank entry of
  // the next band gets a line break but no heading.
  body_of("A1 C\nA2 C\nA3 C\n");
  EXPECT_EQ(body_of(" C\n"), "\r\n    C        ");
  // Now the count is 4: no break at all.
  EXPECT_EQ(body_of(" S\n"), " S        ");
}

TEST_F(sheet_test, counts_each_band_alone_across_the_16_bit_wrap) {
  // Four stations on top of 65534 make 65538, which is 2 in 16 bits, yet the band must still
  // report 4.
  g_run.stations_written = 65534;
  g_run.stations_counted = 65534;
  body_of("A\nB\nC\nD\n");
  EXPECT_EQ(g_run.stations, 4);
  body_of("A\n");
  EXPECT_EQ(g_run.stations, 1);
}

TEST_F(sheet_test, keeps_whole_lines_of_any_length) {
  // A line of 29 bytes or more is one entry; a last line keeps its last byte.
  EXPECT_EQ(body_of(std::string(40, 'A') + "\r\nB"),
            "\r\n\r\n\x82\x60: " + std::string(40, 'A') + "\r\n\r\n\x82\x61: B        ");
}

TEST_F(sheet_test, loads_ten_thousand_lines_and_refuses_one_more) {
  std::string lines;
  // The remainder leaves 500 distinct keys, twenty lines each, so the limit is shown to count
  // lines, not stations.
  for (int i = 0; i < 10000; ++i) lines.append("K").append(std::to_string(i % 500)).append("\r\n");
  write_file("F.19D", lines);
  EXPECT_EQ(failure_of("F.19D"), "no failure");
  EXPECT_EQ(g_run.stations, 500);
  write_file("F.19D", lines + "X\r\n");
  EXPECT_EQ(failure_of("F.19D"), "read_file: Over MAX_LINE\n");
  // Nothing is written over a band file that could not be loaded.
  EXPECT_EQ(read_file_bytes("F.19D"), lines + "X\r\n");
}

TEST_F(sheet_test, fails_on_a_band_file_it_cannot_read) {
  EXPECT_EQ(failure_of("NONE.19D"), "read_file: Open Error\n");
  std::filesystem::create_directory("D.19D");
  EXPECT_EQ(failure_of("D.19D"), "read_file: Open Error\n");
}
