#include "log/qso_fields.h"

#include <gtest/gtest.h>

#include "base/band_table.h"

namespace {

// Both edges belong to the band: 1800 and 2000 give row 0, while 1799 and 2001 give none.
TEST(band_of_khz, takes_the_twelve_bands_edges_inclusive) {
  struct row {
    long long khz;
    int band;
  };
  const row rows[] = {
      {1799, NO_BAND}, {1800, 0},    {2000, 0},       {2001, NO_BAND},   {3500, 1},
      {4000, 1},       {7300, 2},    {7301, NO_BAND}, {14350, 3},        {21450, 4},
      {29700, 5},      {54000, 6},   {144000, 7},     {148001, NO_BAND}, {420000, 8},
      {450000, 8},     {1240000, 9}, {2450000, 10},   {5650000, 11},     {5925001, NO_BAND},
  };
  for (const row& r : rows) EXPECT_EQ(band_of_khz(r.khz), r.band) << r.khz;
}

TEST(khz_of_mhz_text, reads_whole_and_decimal_mhz) {
  struct row {
    const char* text;
    long long khz;
  };
  const row rows[] = {
      {"14.025", 14025},   {"7", 7000},   {"21.0305", 21030},
      {"1296.1", 1296100}, {"", -1},      {"7,0", -1},
      {".5", -1},          {"14.0x", -1}, {"1000000009", 1000000009000},
      {"1000000010", -1},  // past a billion MHz: none
  };
  for (const row& r : rows) EXPECT_EQ(khz_of_mhz_text(r.text), r.khz) << r.text;
}

// A spreadsheet may write its decimals after a comma; ADIF never does.
TEST(thousandths_of, reads_a_decimal_point_and_a_comma_where_asked) {
  struct row {
    const char* text;
    bool comma_too;
    long long value;
  };
  const row rows[] = {
      {"14,057", true, 14057},         {"14,057", false, -1}, {"7.0305", true, 7030},
      {"14057000", true, 14057000000}, {"1,2,3", true, -1},   {"", true, -1},
  };
  for (const row& r : rows) EXPECT_EQ(thousandths_of(r.text, r.comma_too), r.value) << r.text;
}

// A letter is required but a digit is not, so QAZ passes and a report such as 599 fails.
TEST(is_call_shaped, letters_digits_and_slashes_with_a_letter) {
  EXPECT_TRUE(is_call_shaped("JA1AAA"));
  EXPECT_TRUE(is_call_shaped("JR3CCC/1"));
  EXPECT_TRUE(is_call_shaped("QAZ"));
  EXPECT_FALSE(is_call_shaped("599"));
  EXPECT_FALSE(is_call_shaped("JA1-AAA"));
  EXPECT_FALSE(is_call_shaped(""));
}

TEST(reads_as_call, takes_a_call_and_no_exchange_count_or_locator) {
  struct row {
    const char* field;
    bool call;
  };
  const row rows[] = {
      {"JA1AAA", true},       {"ja1aaa", true},
      {"JR3CCC/1", true},     {"JA1ABC/P", true},  // the longest '/' part is the call
      {"7K1XYZ", true},       {"QC/QB2BBB", true},
      {"599VANNI164", false},  // a serial glued to a name: a digit last
      {"2POINTS", false},      // no digit behind the first byte
      {"59PJA1", false},       // two digits first
      {"PM95", false},         // a grid locator
      {"ACAG", false},        {"QAZ", false},
      {"A1", false},          {"", false},
      {"JA1-AAA", false},
  };
  for (const row& r : rows) EXPECT_EQ(reads_as_call(r.field), r.call) << r.field;
}

// JA1A fails at its fourth character, which must be a digit. Letters may be in either case.
TEST(is_grid_locator, four_or_six_characters) {
  EXPECT_TRUE(is_grid_locator("PM95"));
  EXPECT_TRUE(is_grid_locator("pm95tq"));
  EXPECT_FALSE(is_grid_locator("PS95"));    // S is past R
  EXPECT_FALSE(is_grid_locator("PM95YA"));  // Y is past X
  EXPECT_FALSE(is_grid_locator("JA1A"));
  EXPECT_FALSE(is_grid_locator("PM9"));
}

TEST(band_of_mhz_name, names_the_twelve_bands) {
  const char* const names[] = {"1.9", "3.5", "7",   "14",   "21",   "28",
                               "50",  "144", "430", "1200", "2400", "5600"};
  // The index is the expected row, so the names must stay in band order, one for each row up to
  // BAND_COUNT.
  for (int b = 0; b < BAND_COUNT; ++b) EXPECT_EQ(band_of_mhz_name(names[b]), b) << names[b];
  EXPECT_EQ(band_of_mhz_name("2.4G"), 10);
  EXPECT_EQ(band_of_mhz_name("10G"), NO_BAND);
  // Names are matched as text, not by value, so 07 isn't 7.
  EXPECT_EQ(band_of_mhz_name("07"), NO_BAND);
  // Cabrillo's own designators are no names in MHz.
  for (const char* name : {"432", "2.3G", "5.7G"}) EXPECT_EQ(band_of_mhz_name(name), NO_BAND);
}

TEST(band_of_cabrillo_designator, names_the_bands_above_thirty_mhz) {
  struct row {
    const char* designator;
    int band;
  };
  // Two designators can share a row: 432 and 430 both give 8.
  const row rows[] = {
      {"50", 6},         {"432", 8},   {"430", 8},   {"1.2g", 9},  // either case
      {"1200", 9},       {"2.3G", 10}, {"5.7G", 11}, {"5600", 11},
      {"7", NO_BAND},     // a frequency in kHz, read as one
      {"2.4G", NO_BAND},  // a name in MHz only
      {"10G", NO_BAND},
  };
  for (const row& r : rows)
    EXPECT_EQ(band_of_cabrillo_designator(r.designator), r.band) << r.designator;
}

}  // namespace

TEST(base_call, is_the_longest_part_between_slashes) {
  struct row {
    std::string_view call, base;
  };
  const row rows[] = {
      {"JA1ZZZ", "JA1ZZZ"},
      {"ja1zzz/1", "ja1zzz"},  // in the case written
      {"KH6/JA1ZZZ", "JA1ZZZ"},
      {"JA1ZZZ/QRP", "JA1ZZZ"},
      {"W1/K1ABC/P", "K1ABC"},
      {"AB1/CD2", "CD2"},  // of two as long, the last
      {"", ""},
      {"/", ""},
  };
  for (const row& r : rows) EXPECT_EQ(base_call(r.call), r.base) << r.call;
}
