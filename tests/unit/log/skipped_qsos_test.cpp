#include "log/skipped_qsos.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using skip = std::function<void(skipped_qsos&)>;

// The lines the skips give in a text log named LOG.TXT.
std::string lines_of(const std::vector<skip>& skips, bool every = false, bool numbered = false) {
  skipped_qsos s;
  s.name_every = every;
  s.numbered = numbered;
  for (const skip& one : skips) one(s);
  return skipped_place_lines("LOG.TXT", s);
}

TEST(skipped_place_lines, names_each_reason_by_what_was_read) {
  struct row {
    skip what;
    const char* line;
  };
  const row rows[] = {
      {[](skipped_qsos& s) { skip_no_call(s, 51, ""); }, "  LOG.TXT:51: no call\n"},
      // A call that would split its key: shown as written, its tab spelt out.
      {[](skipped_qsos& s) { skip_no_call(s, 7, "JA1\tABC"); },
       "  LOG.TXT:7: the call \"JA1\\x09ABC\" holds a blank, a tab, a line end or a Ctrl-Z\n"},
      // The frequency goes before the band as written.
      {[](skipped_qsos& s) { skip_band(s, 45, 10100, "30m"); },
       "  LOG.TXT:45: 10100 kHz is on no band this program knows\n"},
      {[](skipped_qsos& s) { skip_band(s, 3, 0, "30m"); },
       "  LOG.TXT:3: \"30m\" names no band this program knows\n"},
      {[](skipped_qsos& s) { skip_band(s, 3, 0, ""); }, "  LOG.TXT:3: no band or frequency\n"},
      // A column log's band is the word through its column.
      {[](skipped_qsos& s) { skip_band_column(s, 9, "12 20 QA1ABC    10G  CW", 18); },
       "  LOG.TXT:9: \"10G\" names no band this program knows\n"},
      {[](skipped_qsos& s) { skip_band_column(s, 9, "12 20 QA1ABC", 18); },
       "  LOG.TXT:9: the line ends before its band column\n"},
      // A field is quoted no longer than its hold.
      {[](skipped_qsos& s) { skip_band(s, 2, 0, std::string(30, 'x')); },
       "  LOG.TXT:2: \"xxxxxxxxxxxxxxxxxxxx...\" names no band this program knows\n"},
      {[](skipped_qsos& s) { skip_cut_short(s, 60, "the QSO line ends before its fields do"); },
       "  LOG.TXT:60: the QSO line ends before its fields do\n"},
      {[](skipped_qsos& s) { skip_damaged(s, 4, "a field's length runs past the file's end"); },
       "  LOG.TXT:4: a field's length runs past the file's end\n"},
  };
  for (const row& r : rows) EXPECT_EQ(lines_of({r.what}), r.line) << r.line;
}

TEST(skipped_place_lines, numbers_the_qsos_of_a_saved_file) {
  struct row {
    skip what;
    const char* line;
  };
  const row rows[] = {
      {[](skipped_qsos& s) { skip_band_index(s, 17, 3); },
       "  LOG.TXT: QSO 17: band index 3 names no band this program knows\n"},
      {[](skipped_qsos& s) { skip_missing(s, 5, 1); },
       "  LOG.TXT: QSO 5: the file ends before this QSO does\n"},
      // However many a count promises, they are one line.
      {[](skipped_qsos& s) { skip_missing(s, 4, 4000000000); },
       "  LOG.TXT: QSOs 4 to 4000000003: the file ends before these QSOs do\n"},
      {[](skipped_qsos& s) { skip_missing(s, 4, 0); }, ""},
  };
  for (const row& r : rows) EXPECT_EQ(lines_of({r.what}, false, true), r.line) << r.line;
}

TEST(skipped_place_lines, names_the_first_few_and_counts_the_rest) {
  const std::vector<skip> five = {
      [](skipped_qsos& s) { skip_no_call(s, 2, ""); },
      [](skipped_qsos& s) { skip_band(s, 3, 10100, ""); },
      [](skipped_qsos& s) { skip_cut_short(s, 4, "the line ends before its fields do"); },
      [](skipped_qsos& s) { skip_no_call(s, 5, ""); },
      [](skipped_qsos& s) { skip_band(s, 6, 0, "30m"); },
  };
  const std::string first_three =
      "  LOG.TXT:2: no call\n"
      "  LOG.TXT:3: 10100 kHz is on no band this program knows\n"
      "  LOG.TXT:4: the line ends before its fields do\n";
  EXPECT_EQ(lines_of(five), first_three + "  and 2 more; --skipped names every one\n");
  EXPECT_EQ(lines_of(five, true),
            first_three +
                "  LOG.TXT:5: no call\n  LOG.TXT:6: \"30m\" names no band this program knows\n");
  // Exactly as many as are named: nothing more to say.
  EXPECT_EQ(lines_of({five[0], five[1], five[2]}), first_three);
  // A run of missing QSOs counts as all it holds.
  EXPECT_EQ(lines_of({[](skipped_qsos& s) { skip_missing(s, 8, 3); }, five[0]}, false, true),
            "  LOG.TXT: QSOs 8 to 10: the file ends before these QSOs do\n"
            "  LOG.TXT: QSO 2: no call\n");
}

TEST(skipped_qsos, counts_every_skip_by_its_reason) {
  skipped_qsos s;
  skip_no_call(s, 1, "");
  skip_band(s, 2, 0, "");
  skip_band_column(s, 3, "short", 61);
  skip_band_index(s, 4, 3);
  skip_cut_short(s, 5, "cut");
  skip_missing(s, 6, 2);
  skip_damaged(s, 8, "damaged");
  EXPECT_EQ(s.no_call, 1);
  EXPECT_EQ(s.unknown_band, 3);
  EXPECT_EQ(s.cut_short, 3);
  EXPECT_EQ(s.damaged, 1);
  // Only the first few are kept without the option.
  EXPECT_EQ(s.named.size(), SKIPPED_NAMED);
}

TEST(is_no_call, refuses_what_would_break_a_key_or_a_line) {
  for (const char* call : {"", "JA1 ABC", "JA1\tABC", "JA1\rA", "JA1\nA", "JA1\x1a"})
    EXPECT_TRUE(is_no_call(call)) << call;
  EXPECT_FALSE(is_no_call("JA1ABC/1"));
}

}  // namespace
