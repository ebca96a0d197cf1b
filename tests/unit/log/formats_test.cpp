// The two line formats through their readers: what each line gives, read
// back from the entries the band files would get.

#include <gtest/gtest.h>

#include "base/band_table.h"
#include "format_reading.h"
#include "log/log_format.h"
#include "log/qso_sink.h"
#include "unit_support.h"

namespace {

using formats_test = in_fresh_dir;

// Every band's entries after reading `text` as a log of `format`.
std::array<std::vector<std::string>, BAND_COUNT> read_as(const log_format& format,
                                                         const std::string& text,
                                                         bool by_mode = false) {
  in_fresh_dir::write_file("F.TXT", text);
  input_file file;
  EXPECT_TRUE(open_input(file, "F.TXT"));
  log_reader reader;
  EXPECT_TRUE(start_reading(reader, file));
  bands_read read;
  read_into_bands(format, reader, by_mode, read);
  std::array<std::vector<std::string>, BAND_COUNT> entries;
  for (int b = 0; b < BAND_COUNT; ++b) {
    entries[b] = held_entries(read.bands[b]);
    EXPECT_EQ(read.bands[b].entry_count, static_cast<std::int32_t>(entries[b].size()));
  }
  return entries;
}

// The band a single QSO line lands on, or NO_BAND.
int band_of(const log_format& format, const std::string& line) {
  const auto entries = read_as(format, "header\r\n" + line + "\r\n");
  for (int b = 0; b < BAND_COUNT; ++b)
    if (!entries[b].empty()) return b;
  return NO_BAND;
}

}  // namespace

TEST_F(formats_test, zlog_routes_by_the_frequency_columns) {
  struct row {
    const char* columns_58_to_61;
    int band;
  };
  const row rows[] = {
      {" 1.9", 0},       {" 3.5", 1},       {"   7", 2},       {"  14", 3},       {"  21", 4},
      {"  28", 5},       {"  50", 6},       {" 144", 7},       {" 430", 8},       {"1200", 9},
      {"2400", 10},      {"5600", 11},      {"  x4", 7},  // anything but 1 before a 4 is 144 MHz
      {"x 40", 6},                                        // only column 59 decides 50 MHz
      {"x430", 10},       // a 4 in column 59 with anything in column 58 is 2.4 GHz
      {" 330", NO_BAND},  // 0 after an unknown digit
      {" x 0", NO_BAND}, {"  12", NO_BAND}, {"  13", NO_BAND}, {" 14M", NO_BAND},
  };
  for (const row& r : rows) {
    std::string line = "1 2 3 CALL";
    line.resize(58, ' ');
    EXPECT_EQ(band_of(ZLOG_FORMAT, line + r.columns_58_to_61 + "  C"), r.band)
        << r.columns_58_to_61;
  }
  // A line must reach column 61 to carry a band.
  const std::string line = zlog_line("QA1ABC", "14");
  EXPECT_EQ(band_of(ZLOG_FORMAT, line.substr(0, 62)), 3);
  EXPECT_EQ(band_of(ZLOG_FORMAT, line.substr(0, 61)), NO_BAND);
}

TEST_F(formats_test, zlog_keys_the_fourth_token_and_takes_the_mode_with_the_option) {
  std::string short_line = zlog_line("QE5JKL", "7");
  short_line.resize(64);  // ends before the mode column
  // The mode's word ends the line.
  std::string mode_last = zlog_line("QD4GHI", "7", "RTTY");
  mode_last.resize(mode_last.size() - 2);
  // A word past the eight bytes looked at first.
  const std::string long_mode = zlog_line("QF6MNO", "7", "CONTESTIA");
  const std::string text = dos({zlog_line("QA1ABC", "7", "SSB"),  // the first line is a header
                                zlog_line("QA1ABC", "7", "SSB"), zlog_line("QB2XYZ/3", "7", " W"),
                                short_line, mode_last, long_mode}) +
                           zlog_line("QC3DEF", "7", "FM");  // no line end
  // The mode is the word from column 64 up to a blank or the line's end: none
  // where a blank stands there.
  EXPECT_EQ(read_as(ZLOG_FORMAT, text, true)[2],
            (std::vector<std::string>{"CBA1AQ SSB", "ZYX2BQ/3", "LKJ5EQ", "IHG4DQ RTTY",
                                      "ONM6FQ CONTESTIA", "FED3CQ FM"}));
  EXPECT_EQ(
      read_as(ZLOG_FORMAT, text, false)[2],
      (std::vector<std::string>{"CBA1AQ", "ZYX2BQ/3", "LKJ5EQ", "IHG4DQ", "ONM6FQ", "FED3CQ"}));
}

TEST_F(formats_test, ccc_routes_by_the_wavelength_and_ignores_the_mode) {
  struct row {
    const char* metres;
    int band;
  };
  const row rows[] = {
      {"160", 0},      {"80", 1},       {"40", 2},       {"20", 3},
      {"15", 4},       {"10", 5},       {"1x", 5},  // anything but 5 after a 1 is 28 MHz
      {"30", NO_BAND}, {"50", NO_BAND}, {"70", NO_BAND}, {"x5", NO_BAND},
  };
  for (const row& r : rows) EXPECT_EQ(band_of(CCC_FORMAT, ccc_line("QA1ABC", r.metres)), r.band);
  const auto entries = read_as(
      CCC_FORMAT, dos({"C", ccc_line("QA1ABC/1", "15", "SSB"), "1220 0301    15 CW"}), true);
  // The fifth token, reversed whole; a line without one gives an empty key.
  EXPECT_EQ(entries[4], (std::vector<std::string>{"1/CBA1AQ", ""}));
  EXPECT_EQ(band_of(CCC_FORMAT, ccc_line("QA1ABC", "15").substr(0, 14)), NO_BAND);
}

TEST_F(formats_test, ccc_passes_over_its_header_lines) {
  expect_rows(CCC_FORMAT, "CCC contest log\r\n",
              {
                  // A band's digits in columns 14 and 15, and no fifth token.
                  {"OPERATORS: QJ1TST\r\n", ""},
                  {"CALLSIGN: QJ1ABC\r\n", ""},  // and no band there
                  {"  REMARKS: none\r\n", ""},
                  // A QSO line with too few tokens is still the empty key it was.
                  {"1220 0301    15 CW\r\n", "4  -"},
                  {"1220 0301    15 CW:\r\n", "4  -"},
                  {":    0301    15 CW\r\n", "4  -"},  // a colon names nothing
                  {":\r\n", "", 0, 1},
                  {"NOTE 0301    30 CW\r\n", "", 0, 1},
              });
}

// The column logs' switches tell the bands by their last characters: they
// must read every band the band table names as its row.
TEST_F(formats_test, column_logs_read_each_band_as_the_band_table_names_it) {
  for (int b = 0; b < ZLOG_FORMAT.band_count; ++b)
    EXPECT_EQ(band_of(ZLOG_FORMAT, zlog_line("QA1ABC", std::string(BANDS[b].mhz))), b)
        << BANDS[b].mhz;
  // CCC writes the band in metres: ADIF's name without its unit.
  for (int b = 0; b < CCC_FORMAT.band_count; ++b) {
    const std::string_view adif = BANDS[b].adif;
    ASSERT_TRUE(adif.ends_with("m") && !adif.ends_with("cm")) << adif;
    const std::string metres(adif.substr(0, adif.size() - 1));
    EXPECT_EQ(band_of(CCC_FORMAT, ccc_line("QA1ABC", metres)), b) << metres;
  }
}

TEST(match_format, takes_a_first_c_for_ccc_and_anything_else_for_zlog) {
  EXPECT_EQ(&match_format("CCC log", "CCC log\r\n"), &CCC_FORMAT);
  for (const char* first : {"", "c", " C", "mon day"})
    EXPECT_EQ(&match_format(first, first), &ZLOG_FORMAT) << first;
}
