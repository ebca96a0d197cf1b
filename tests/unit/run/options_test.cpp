/*
 * Checks how the words of the command line become an options value or a refusal. parse_arguments
 * returns the options, or nothing together with a sentence in its second argument; options may
 * stand anywhere until "--", and what remains is read by position as log name, Num and mode. With
 * --check the remaining words are logs instead, apart from a last m. read_num is tested by itself
 * because its wrap to 16 bits decides which numbers are refused.
 */
#include "run/options.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Drops the sentence for tests that care about the result alone; those that check the wording call
// parse_arguments themselves.
std::optional<options> parse(const std::vector<std::string>& words) {
  std::string why;
  return parse_arguments(words, why);
}

}  // namespace

// With two words, the second is the mode option if it starts with a lower-case m, as "m2" shows,
// and Num otherwise. Without a Num the value is 8.
TEST(parse_arguments, reads_num_and_the_mode_option) {
  struct row {
    std::vector<std::string> words;
    std::int16_t per_line;
    bool by_mode;
  };
  // 65544 is 65536 + 8, so its low 16 bits leave 8, which is accepted like a typed 8. Letters
  // after the digits are ignored, so "12abc" gives 12.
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
    const std::optional<options> opts = parse(r.words);
    // Stops the test at a refused row, since reading through an empty optional below would be
    // undefined.
    ASSERT_TRUE(opts) << r.words.back();
    EXPECT_EQ(opts->typed, "93acag7");
    EXPECT_EQ(opts->per_line, r.per_line) << r.words.back();
    EXPECT_EQ(opts->by_mode, r.by_mode) << r.words.back();
  }
}

// Num is judged after its conversion: whatever ends up at 0 or below is refused, even if the typed
// number was large and positive.
TEST(parse_arguments, refuses_a_malformed_line) {
  // 99999999999 is first held at 2147483647, whose low 16 bits are all ones, hence -1. 65536 has
  // 16 zero bits there, hence 0.
  const std::vector<std::vector<std::string>> rows = {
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
  // The first row has no words, so the message gives their number; back() on an empty vector would
  // be undefined.
  for (const auto& words : rows) EXPECT_FALSE(parse(words)) << words.size();
}

// Leading white space and one sign are taken, then digits up to the first other character; without
// digits directly after the sign the result is 0.
TEST(read_num, converts_like_a_decimal_text_to_long) {
  struct row {
    const char* word;
    std::int16_t value;
  };
  // The value is clamped to 32 bits before it is cut to 16, and the order matters. 2147483648 is
  // held at 2147483647 and gives -1, where a plain cut would give 0; -2147483649 is held at
  // -2147483648 and gives 0, where a plain cut would give -1. 32768 passes the clamp and turns
  // into -32768.
  const row rows[] = {
      {"8", 8},           {"\t\n 12", 12},    {"+7x", 7},         {"-2", -2},        {"", 0},
      {"abc", 0},         {"- 3", 0},         {"32767", 32767},   {"32768", -32768}, {"65544", 8},
      {"2147483647", -1}, {"2147483648", -1}, {"-2147483649", 0},
  };
  for (const row& r : rows) EXPECT_EQ(read_num(r.word), r.value) << r.word;
}

// A request for help or the version is granted without a log's name, and words beside it do not
// turn it into a refusal.
TEST(parse_arguments, takes_help_and_version_anywhere_before_the_end_of_options) {
  struct row {
    std::vector<std::string> words;
    action what;
  };
  const row rows[] = {
      {{"--help"}, action::help},
      {{"-h"}, action::help},
      {{"/?"}, action::help},
      {{"--version"}, action::version},
      {{"allja1", "5", "--help"}, action::help},
      {{"allja1", "-h", "m"}, action::help},
      {{"--version", "allja1"}, action::version},
      {{"--help", "--version"}, action::help},  // the first one asked
      {{"93acag7"}, action::run},
      {{"--", "--help"}, action::run},  // a log of that name
      {{"/?", "5"}, action::run},       // the DOS word alone only
  };
  for (const row& r : rows) {
    const std::optional<options> opts = parse(r.words);
    ASSERT_TRUE(opts) << r.words.front();
    EXPECT_EQ(opts->what, r.what) << r.words.front() << " " << r.words.back();
  }
  // Shows that the word behind "--" really became the log's name, which the action alone would not
  // tell.
  EXPECT_EQ(parse({"--", "--help"})->typed, "--help");
}

// Options are taken out before the other words are counted, so "5" is still Num in "allja1 --dupes
// 5". An option that needs a value takes the next word whatever it looks like, which is how "-o
// -o" names a folder "-o".
TEST(parse_arguments, takes_options_anywhere_among_the_words) {
  struct row {
    std::vector<std::string> words;
    std::string typed;
    std::int16_t per_line;
    bool by_mode, utf8, dupes;
    // Empty when no folder was asked for, which is not the same as a folder with an empty name;
    // that one is refused.
    std::optional<std::string> output_dir;
  };
  const row rows[] = {
      {{"allja1"}, "allja1", 8, false, false, false, {}},
      {{"--utf8", "allja1", "5", "m"}, "allja1", 5, true, true, false, {}},
      {{"allja1", "--dupes", "5"}, "allja1", 5, false, false, true, {}},
      {{"allja1", "5", "m", "--dupes", "--utf8"}, "allja1", 5, true, true, true, {}},
      {{"-o", "out", "allja1"}, "allja1", 8, false, false, false, "out"},
      {{"allja1", "--output-dir", "some dir", "m"}, "allja1", 8, true, false, false, "some dir"},
      {{"allja1", "--output-dir=out/sheets"}, "allja1", 8, false, false, false, "out/sheets"},
      {{"allja1", "-o", "-o"}, "allja1", 8, false, false, false, "-o"},  // the value as it is
      // After --, every word is the log's name, Num or m, however it looks.
      {{"--dupes", "--", "--utf8", "m"}, "--utf8", 8, true, false, true, {}},
      {{"--", "-o", "4"}, "-o", 4, false, false, false, {}},
      // A word with one dash that names no option is a name or Num, as ever.
      {{"-x"}, "-x", 8, false, false, false, {}},
  };
  for (const row& r : rows) {
    const std::optional<options> opts = parse(r.words);
    ASSERT_TRUE(opts) << r.words.front() << " " << r.words.back();
    // An option among the words must not change the action from an ordinary run.
    EXPECT_EQ(opts->what, action::run);
    EXPECT_EQ(opts->typed, r.typed);
    EXPECT_EQ(opts->per_line, r.per_line) << r.typed;
    EXPECT_EQ(opts->by_mode, r.by_mode) << r.typed;
    EXPECT_EQ(opts->utf8, r.utf8) << r.typed;
    EXPECT_EQ(opts->dupes, r.dupes) << r.typed;
    EXPECT_EQ(opts->output_dir, r.output_dir) << r.typed;
  }
}

TEST(parse_arguments, takes_the_page_s_language) {
  struct row {
    std::vector<std::string> words;
    // Stays empty when --lang is not given, so that a caller can tell "not asked" from either
    // language.
    std::optional<page_language> language;
  };
  const row rows[] = {
      {{"allja1"}, {}},  // none asked: the user's
      {{"--lang", "ja", "allja1"}, page_language::japanese},
      {{"allja1", "--lang=en", "5"}, page_language::english},
      // The last word given stands.
      {{"--lang=en", "allja1", "--lang", "ja"}, page_language::japanese},
  };
  for (const row& r : rows) {
    const std::optional<options> opts = parse(r.words);
    ASSERT_TRUE(opts) << r.words.front();
    EXPECT_EQ(opts->language, r.language) << r.words.front();
    EXPECT_EQ(opts->typed, "allja1");
  }
}

// The text is compared whole, line end included, because it goes to the user as it stands.
TEST(parse_arguments, says_what_is_wrong_with_a_malformed_line) {
  struct row {
    std::vector<std::string> words;
    const char* why;
  };
  // The order of the checks shows in these rows. "allja mode x" is told about the order, not about
  // x being no number, and the corrected line it suggests leaves out the options: "--utf8 allja m
  // --dupes 5" becomes "tarvik allja 5 m". The language words are matched by case, so JA is
  // refused, and the message repeats the option in the form it was typed, with a space or with
  // "=".
  const row rows[] = {
      {{}, "tarvik: no log named: give its name without .TXT, as in tarvik allja1\n"},
      {{"allja", "0"}, "tarvik: 0 stations per line: give a number from 1 to 32767\n"},
      {{"allja", "x"}, "tarvik: x stations per line: give a number from 1 to 32767\n"},
      {{"allja", "-3", "m"}, "tarvik: -3 stations per line: give a number from 1 to 32767\n"},
      {{"allja", "8", "M"}, "tarvik: M: the mode option is a lower-case m\n"},
      // NUM after m: the order is said, with the words the user gave.
      {{"allja", "m", "5"}, "tarvik: NUM comes before m: tarvik allja 5 m\n"},
      {{"allja", "mode", "x"}, "tarvik: NUM comes before m: tarvik allja x mode\n"},
      {{"--utf8", "allja", "m", "--dupes", "5"}, "tarvik: NUM comes before m: tarvik allja 5 m\n"},
      // Neither second nor third word is m: the third is told to be.
      {{"allja", "M", "5"}, "tarvik: 5: the mode option is a lower-case m\n"},
      {{"a", "b", "c", "d"},
       "tarvik: too many words: give the log's name, then at most Num and m\n"},
      {{"a", "--utf8", "b", "c", "d"},
       "tarvik: too many words: give the log's name, then at most Num and m\n"},
      {{"allja", "--colour"}, "tarvik: --colour: no such option; tarvik --help lists them\n"},
      {{"--help=x"}, "tarvik: --help=x: no such option; tarvik --help lists them\n"},
      {{"allja", "-o"}, "tarvik: -o: give the folder the band files and sheets go into\n"},
      {{"allja", "--output-dir"},
       "tarvik: --output-dir: give the folder the band files and sheets go into\n"},
      {{"allja", "-o", ""}, "tarvik: the folder for the band files and sheets has no name\n"},
      {{"allja", "--output-dir="},
       "tarvik: the folder for the band files and sheets has no name\n"},
      {{"allja", "--lang"}, "tarvik: --lang: give ja or en\n"},
      {{"allja", "--lang", "jp"}, "tarvik: --lang jp: the page's language is ja or en\n"},
      {{"--lang=JA", "allja"}, "tarvik: --lang=JA: the page's language is ja or en\n"},
      {{"--dupes"}, "tarvik: no log named: give its name without .TXT, as in tarvik allja1\n"},
      // --skipped takes no value.
      {{"allja", "--skipped=all"},
       "tarvik: --skipped=all: no such option; tarvik --help lists them\n"},
      {{"--skipped"}, "tarvik: no log named: give its name without .TXT, as in tarvik allja1\n"},
      {{"--"}, "tarvik: no log named: give its name without .TXT, as in tarvik allja1\n"},
  };
  for (const row& r : rows) {
    std::string why;
    // The expected sentence labels a failure, since a row may have no words to print.
    EXPECT_FALSE(parse_arguments(r.words, why)) << r.why;
    EXPECT_EQ(why, r.why);
  }
  // A well-formed line has nothing to say.
  std::string why;
  EXPECT_TRUE(parse_arguments({"allja", "8", "m"}, why));
  EXPECT_EQ(why, "");
}

// The option works both for an ordinary run and together with --check.
TEST(parse_arguments, names_every_skipped_qso_with_its_option) {
  struct row {
    std::vector<std::string> words;
    bool every_skipped;
  };
  const std::vector<row> rows = {
      {{"allja1"}, false},
      {{"allja1", "--skipped"}, true},
      {{"--skipped", "allja1", "5", "m"}, true},
      {{"--check", "--skipped", "logs"}, true},
      {{"--", "--skipped"}, false},  // after "--", a log's name
  };
  for (const row& r : rows) {
    const std::optional<options> opts = parse(r.words);
    ASSERT_TRUE(opts) << r.words.back();
    EXPECT_EQ(opts->every_skipped, r.every_skipped) << r.words.back();
  }
}

// With --check any number of logs may follow and there is no Num. A final m turns the mode on,
// even behind "--", but an m before other words is a log's name. The window is 5 minutes unless
// given, and 0 is a valid choice.
TEST(parse_arguments, takes_the_logs_of_a_check_and_its_window) {
  struct row {
    std::vector<std::string> words;
    std::vector<std::string> logs;
    bool by_mode;
    int window;
  };
  const std::vector<row> rows = {
      {{"--check", "a.log", "b.adi"}, {"a.log", "b.adi"}, false, 5},
      {{"--check", "logs", "m"}, {"logs"}, true, 5},  // a last word m is the mode option
      {{"a.log", "--check", "--window", "3"}, {"a.log"}, false, 3},
      {{"--window=0", "--check", "a", "b", "c"}, {"a", "b", "c"}, false, 0},
      {{"--check", "m", "a"}, {"m", "a"}, false, 5},  // m only last
      {{"--check", "--", "--odd", "m"}, {"--odd"}, true, 5},
  };
  for (const row& r : rows) {
    const std::optional<options> opts = parse(r.words);
    // Every row has at least two words, so index 1 exists.
    ASSERT_TRUE(opts) << r.words[1];
    EXPECT_TRUE(opts->check);
    EXPECT_EQ(opts->logs, r.logs) << r.words[1];
    EXPECT_EQ(opts->by_mode, r.by_mode) << r.words[1];
    EXPECT_EQ(opts->window, r.window) << r.words[1];
  }
  // A separate table, as a refused line has no options to compare, just its sentence.
  struct refused {
    std::vector<std::string> words;
    const char* why;
  };
  // In "--check m" the m is taken as the mode option, which leaves no log to check. The window
  // must be a number within its range: "x" and 1441 are refused, not clamped or read as 0 the way
  // Num would be.
  const std::vector<refused> refusals = {
      {{"--check"}, "tarvik: --check: name the logs, or the folders of logs, to check\n"},
      {{"--check", "m"}, "tarvik: --check: name the logs, or the folders of logs, to check\n"},
      {{"--check", "a", "--window"}, "tarvik: --window: give the minutes, from 0 to 1440\n"},
      {{"--check", "a", "--window", "x"}, "tarvik: --window: give the minutes, from 0 to 1440\n"},
      {{"--check", "a", "--window=1441"},
       "tarvik: --window=1441: give the minutes, from 0 to 1440\n"},
  };
  for (const refused& r : refusals) {
    std::string why;
    EXPECT_FALSE(parse_arguments(r.words, why)) << r.words.back();
    EXPECT_EQ(why, r.why) << r.words.back();
  }
}
