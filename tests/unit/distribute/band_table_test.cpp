#include "distribute/band_table.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A zLog-type line of 65 characters whose columns 58 to 61 hold `band`.
std::string zlog_columns(const char* band) {
  std::string line(58, 'x');
  line += band;
  line += "  C";
  return line;
}

std::string ccc_columns(const char* band) {
  std::string line(13, 'x');
  line += band;
  line += " CW A B";
  return line;
}

}  // namespace

TEST(route_zlog_line, follows_the_frequency_columns) {
  struct row {
    const char* columns_58_to_61;
    int band;
  };
  const row rows[] = {
      {" 1.9", 0},  {" 3.5", 1},  {"   7", 2},  {"  14", 3}, {"  21", 4},
      {"  28", 5},  {"  50", 6},  {" 144", 7},  {" 430", 8}, {"1200", 9},
      {"2400", 10}, {"5600", 11}, {"  x4", 7},  // anything but 1 before a 4 is 144 MHz
      {"   4", 7},                              // a blank too
      {"x 40", 6},                              // only column 59 decides 50 MHz
      {"x430", 10},  // a 4 in column 59 with anything in column 58 is 2.4 GHz
      {" 330", -1},  // 0 after an unknown digit
      {" x 0", -1},  // 0 after anything else in column 59
      {"  12", -1},  // 2, 3, 6 and letters name no band
      {"  13", -1}, {"  16", -1}, {" 14M", -1},
  };
  for (const row& r : rows)
    EXPECT_EQ(route_zlog_line(zlog_columns(r.columns_58_to_61)), r.band) << r.columns_58_to_61;
}

TEST(route_zlog_line, drops_lines_that_end_before_column_61) {
  std::string line = zlog_columns("  14");
  EXPECT_EQ(route_zlog_line(line.substr(0, 62)), 3);  // reaches column 61
  EXPECT_EQ(route_zlog_line(line.substr(0, 61)), -1);
  EXPECT_EQ(route_zlog_line(""), -1);
}

TEST(route_ccc_line, follows_the_wavelength_columns) {
  struct row {
    const char* columns_13_and_14;
    int band;
  };
  const row rows[] = {
      {"60", 0},  {"80", 1},  {"40", 2},  {"20", 3},
      {"15", 4},  {"10", 5},  {"1x", 5},  // anything but 5 after a 1 is 28 MHz
      {"30", -1}, {"50", -1}, {"70", -1}, {"x5", -1},
  };
  for (const row& r : rows)
    EXPECT_EQ(route_ccc_line(ccc_columns(r.columns_13_and_14)), r.band) << r.columns_13_and_14;
}

TEST(route_ccc_line, drops_lines_that_end_before_column_14) {
  std::string line = ccc_columns("15");
  EXPECT_EQ(route_ccc_line(line.substr(0, 15)), 4);
  EXPECT_EQ(route_ccc_line(line.substr(0, 14)), -1);  // ends in column 13
}

TEST(band_table, keeps_labels_and_extensions_in_band_order) {
  const char* labels[] = {"[1.9MHz]", "[3.5MHz]", "[  7MHz]", "[ 14MHz]", "[ 21MHz]", "[ 28MHz]",
                          "[ 50MHz]", "[144MHz]", "[430MHz]", "[1.2GHz]", "[2.4GHz]", "[5.6GHz]"};
  const char* extensions[] = {".19D", ".80D", ".40D", ".20D", ".15D", ".10D",
                              ".06D", ".02D", ".43D", ".12D", ".24D", ".56D"};
  for (int b = 0; b < BAND_COUNT; ++b) {
    EXPECT_EQ(BANDS[b].label, labels[b]);
    EXPECT_EQ(BANDS[b].extension, extensions[b]);
  }
  EXPECT_EQ(band_count_for(log_kind::ccc), 6);
  EXPECT_EQ(band_count_for(log_kind::zlog), 12);
}
