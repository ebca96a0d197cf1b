/*
 * Tests how the command line and the log's name are read. parse_arguments either stores Num and
 * the mode option in the global g_run, or prints the usage text and throws run_failure to stop the
 * run; the helper parse turns both outcomes into the printed text and a flag. The conversions of
 * numbers and file names are tested directly.
 */
#include "run/command_line.h"

#include <gtest/gtest.h>

#include <vector>

#include "run/failure.h"
#include "run/file_name.h"
#include "temp_dir.h"

namespace {

using parse_arguments_test = fresh_run;

const char* const USAGE =
    "\aTarvik version 1.11          dupe sheets for contest logs\n"
    "usage: Tarvik  filename  Num  [m]\n"
    "       filename : without .ext\n"
    "       Num      : stations(>0) a line (default=8)\n"
    "       [m]      : count the same station with different modes\n"
    "\n"
    "       > TARVIK 93acag7 5\n";

// What parse_arguments printed, and whether it let the run go on.
std::pair<std::string, bool> parse(std::vector<const char*> words) {
  // The words go over in argv form with the program's name in front, so an empty row still passes
  // one word.
  words.insert(words.begin(), "tarvik");
  testing::internal::CaptureStdout();
  bool runs = true;
  try {
    parse_arguments(static_cast<int>(words.size()), words.data());
  } catch (const run_failure& f) {
    runs = false;
    // The usage text has gone to stdout, so the failure has nothing left to tell.
    EXPECT_EQ(f.message, "");
  }
  return {testing::internal::GetCapturedStdout(), runs};
}

}  // namespace

TEST_F(parse_arguments_test, reads_num_and_the_mode_option) {
  struct row {
    std::vector<const char*> words;
    std::int16_t per_line;
    bool mode;
  };
  const std::vector<row> rows = {
      {{"93acag7"}, 8, false},
      {{"93acag7", "m"}, 8, true},
      {{"93acag7", "mode"}, 8, true},
      {{"93acag7", "m2"}, 8, true},
      {{"93acag7", "5"}, 5, false},
      {{"93acag7", "12abc"}, 12, false},
      {{"93acag7", "65544"}, 8, false},  // the low 16 bits
      {{"93acag7", " +3"}, 3, false},
      {{"93acag7", "5", "m"}, 5, true},
      {{"93acag7", "4", "mode"}, 4, true},
  };
  for (const row& r : rows) {
    // g_run outlives a row: without a fresh state, a mode option set by one row would still be on
    // in the next.
    g_run = run_state{};
    const auto [out, runs] = parse(r.words);
    EXPECT_TRUE(runs) << r.words.size();
    EXPECT_EQ(out, "");
    EXPECT_EQ(g_run.stations_per_line, r.per_line) << r.words.back();
    EXPECT_EQ(g_run.mode_option, r.mode) << r.words.back();
  }
}

TEST_F(parse_arguments_test, prints_the_usage_text_for_a_malformed_line) {
  const std::vector<std::vector<const char*>> rows = {
      {},
      {"93acag7", "5", "m", "extra"},
      {"93acag7", "5", "M"},  // only a lower-case m turns the mode on
      {"93acag7", "5", "x"},
      {"93acag7", "M"},  // read as Num: no digits, 0
      {"93acag7", "0"},
      {"93acag7", "-4"},
      {"93acag7", "65536"},        // reduces to 0
      {"93acag7", "99999999999"},  // clamps, then reduces to -1
      {"93acag7", "m", "m"},       // in three words the second is always Num
  };
  for (const auto& words : rows) {
    const auto [out, runs] = parse(words);
    EXPECT_FALSE(runs) << words.size();
    EXPECT_EQ(out, USAGE);
  }
}

TEST(read_num, converts_like_a_decimal_text_to_long) {
  struct row {
    const char* word;
    std::int16_t value;
  };
  // Values are clamped to 32 bits and then cut to their low 16. 2147483648 clamps to 2147483647,
  // whose low bits are all ones, hence -1; -2147483649 clamps to -2147483648, whose low bits are
  // all zero, hence 0.
  const row rows[] = {
      {"8", 8},           {"\t\n 12", 12},    {"+7x", 7},         {"-2", -2},        {"", 0},
      {"abc", 0},         {"- 3", 0},         {"32767", 32767},   {"32768", -32768}, {"65544", 8},
      {"2147483647", -1}, {"2147483648", -1}, {"-2147483649", 0},
  };
  for (const row& r : rows) EXPECT_EQ(read_num(r.word), r.value) << r.word;
}

TEST(upper_file_name, upper_cases_ascii_letters_around_two_byte_characters) {
  struct row {
    std::string text;
    std::string upper;
  };
  // 0x83 and 0xe0 lead a two-byte character, so the byte behind them is kept even when it is 0x61
  // or 0x7a, the codes of a and z; changing it would make another character. 0xa1, 0x80 and 0xfd
  // stand alone, so a letter behind them is upper-cased.
  const row rows[] = {
      {"93acag7", "93ACAG7"},
      {"\x83\x61"
       "a",
       "\x83\x61"
       "A"},  // a trail byte that looks like 'a' stays
      {"\xe0\x7a"
       "z",
       "\xe0\x7a"
       "Z"},
      {"\xa1"
       "a\x80"
       "b\xfd"
       "c",
       "\xa1"
       "A\x80"
       "B\xfd"
       "C"},                 // single bytes
      {"ab\x81", "AB\x81"},  // a lead byte at the end stays
      {"x-1_y", "X-1_Y"},
  };
  for (const row& r : rows) {
    std::string text = r.text;
    EXPECT_EQ(upper_file_name(text), r.upper) << r.text;
  }
}

TEST(last_component, starts_behind_the_last_slash) {
  EXPECT_EQ(last_component("log"), 0u);
  EXPECT_EQ(last_component("dir/sub/log"), 8u);
  // A path that ends in a slash has an empty last component, so the index is the length, 5.
  EXPECT_EQ(last_component("/abs/"), 5u);
  std::string path = "some/dir/93acag7";
  EXPECT_EQ(upper_file_name(path, last_component(path)), "some/dir/93ACAG7");
}
