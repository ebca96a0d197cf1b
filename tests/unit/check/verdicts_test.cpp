#include "check/verdicts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "contest_generator.h"

namespace {

TEST(one_edit_apart, is_one_change_add_drop_or_swap) {
  struct row {
    const char* a;
    const char* b;
    bool apart;
  };
  const row rows[] = {
      {"JA1ABC", "JA1ABD", true},   // a letter changed
      {"JA1ABC", "JA2ABC", true},   // a digit changed
      {"JA1ABC", "JA1AABC", true},  // one added
      {"JA1ABC", "JA1AB", true},    // the last dropped
      {"JA1ABC", "A1ABC", true},    // the first dropped
      {"JA1ABC", "JA1BAC", true},   // two side by side swapped
      {"JA1ABC", "JA1ABC", false},  // the same call is no edit
      {"JA1ABC", "JA1BCA", false},  // two edits
      {"JA1ABC", "JA1CBA", false},  // a swap of two apart
      {"JA1ABC", "JA1A", false},    // two dropped
  };
  for (const row& r : rows) {
    EXPECT_EQ(one_edit_apart(r.a, r.b), r.apart) << r.a << " " << r.b;
    EXPECT_EQ(one_edit_apart(r.b, r.a), r.apart) << r.b << " " << r.a;
  }
}

TEST(portable_apart, is_one_base_call_written_two_ways) {
  struct row {
    const char* a;
    const char* b;
    bool apart;
  };
  const row rows[] = {
      {"JA1AAA", "JA1AAA/1", true},         // a district added
      {"JA1AAA", "JA1AAA/P", true},         // portable
      {"JA1AAA", "JA1AAA/QRP", true},       // low power
      {"JA1AAA", "KH6/JA1AAA", true},       // a prefix
      {"JA1AAA/1", "JA1AAA/2", true},       // one designator for another
      {"JA1AAA", "JA1AAA", false},          // the same call
      {"JA1AAA", "JA1AAB/1", false},        // another station
      {"JA1AAA/1", "JA1AAA1", false},       // no designator: one edit, not this
      {"JA1AAA/QRP", "QRP/JA1AAB", false},  // bases JA1AAA and JA1AAB
  };
  for (const row& r : rows) {
    EXPECT_EQ(portable_apart(r.a, r.b), r.apart) << r.a << " " << r.b;
    EXPECT_EQ(portable_apart(r.b, r.a), r.apart) << r.b << " " << r.a;
  }
}

// Every QSO of every log as the generator put it in: each fault with its
// verdict (portable designators and dupes out of time order among them),
// every clean QSO matched, each log's clock offset found against UTC, to
// the minute; with most logs in UTC, and with most in Japan time.
TEST(check_logs_against, finds_every_fault_put_in_and_flags_no_clean_qso) {
  for (const unsigned seed : {1U, 2U, 3U, 4U, 5U, 6U}) {
    contest_shape shape;
    shape.seed = seed;
    if (seed > 3) shape.japan_time = shape.stations - shape.silent - 4;
    const generated_contest contest = generate_contest(shape);
    ASSERT_GT(contest.faults, 50) << "seed " << seed;
    const check_verdicts v = check_logs_against(contest.logs, {false, shape.window});
    std::int64_t found = 0, wrong = 0;
    for (std::size_t l = 0; l < contest.logs.size(); ++l) {
      EXPECT_EQ(v.logs[l].offset, contest.offset[l]) << contest.logs[l].name << " seed " << seed;
      for (std::size_t i = 0; i < contest.expected[l].size(); ++i) {
        const expected_qso& e = contest.expected[l][i];
        const verdict got = v.logs[l].of_qso[i];
        if (got != e.what) {
          ++wrong;
          ADD_FAILURE() << contest.logs[l].name << " QSO " << i + 1 << ": " << verdict_word(got)
                        << ", not " << verdict_word(e.what) << " (seed " << seed << ")";
          continue;
        }
        if (e.what != verdict::matched) ++found;
        if (e.what == verdict::busted) {
          std::size_t pl = 0, pi = 0;
          check_verdicts::locate(v.logs[l].partner[i], pl, pi);
          EXPECT_EQ(contest.logs[pl].own_call, e.meant);
        }
      }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_GE(found, contest.faults);
  }
}

// With m, a QSO on another mode is another QSO: the same QSO logged on two
// modes is a wrong mode on both sides, and without m it matches.
TEST(check_logs_against, tells_modes_apart_with_m_only) {
  std::vector<checked_log> logs(2);
  std::int64_t place = 0;
  const char* const own[] = {"JA1AAA", "JA2BBB"};
  const char* const mode[] = {"CW", "SSB"};
  for (int l = 0; l < 2; ++l) {
    logs[l].name = std::string(own[l]) + ".LOG";
    logs[l].own_call = own[l];
    logs[l].checked = true;
    place = 1;
    test_support::add_timed(logs[l].qsos, 3, own[1 - l], mode[l], "2026-06-04", "0100", place);
  }
  const check_verdicts without = check_logs_against(logs, {false, 5});
  EXPECT_EQ(without.logs[0].of_qso[0], verdict::matched);
  EXPECT_EQ(without.logs[1].of_qso[0], verdict::matched);
  const check_verdicts with = check_logs_against(logs, {true, 5});
  EXPECT_EQ(with.logs[0].of_qso[0], verdict::wrong_mode);
  EXPECT_EQ(with.logs[1].of_qso[0], verdict::wrong_mode);
  // Cabrillo's PH is SSB.
  logs[0].qsos = {};
  test_support::add_timed(logs[0].qsos, 3, "JA2BBB", "PH", "2026-06-04", "0100", place);
  EXPECT_EQ(check_logs_against(logs, {true, 5}).logs[0].of_qso[0], verdict::matched);
}

// The window: a QSO 5 minutes off still matches with the default, 6 does not.
TEST(check_logs_against, matches_within_the_window_only) {
  struct row {
    const char* other_time;
    int window;
    verdict expected;
  };
  const row rows[] = {
      {"0105", 5, verdict::matched},
      {"0106", 5, verdict::not_in_log},
      {"0106", 6, verdict::matched},
      {"0100", 0, verdict::matched},
  };
  for (const row& r : rows) {
    std::vector<checked_log> logs(2);
    std::int64_t place = 1;
    logs[0].own_call = "JA1AAA";
    logs[1].own_call = "JA2BBB";
    for (checked_log& l : logs) l.checked = true;
    test_support::add_timed(logs[0].qsos, 3, "JA2BBB", "CW", "2026-06-04", "0100", place);
    test_support::add_timed(logs[1].qsos, 3, "JA1AAA", "CW", "2026-06-04", r.other_time, place);
    EXPECT_EQ(check_logs_against(logs, {false, r.window}).logs[0].of_qso[0], r.expected)
        << r.other_time << " window " << r.window;
  }
}

}  // namespace

TEST(verdict_word, spells_each_verdict_as_the_outputs_write_it) {
  struct row {
    verdict what;
    const char* word;
  };
  const row rows[] = {
      {verdict::matched, "matched"},
      {verdict::dupe, "dupe"},
      {verdict::busted, "busted"},
      {verdict::not_in_log, "not-in-log"},
      {verdict::wrong_band, "wrong-band"},
      {verdict::wrong_mode, "wrong-mode"},
      {verdict::unique, "unique"},
      {verdict::unchecked, "unchecked"},
      {verdict::out_of_period, "out-of-period"},
      {verdict::out_of_band, "out-of-band"},
      {verdict::invalid_exchange, "invalid-exchange"},
      {verdict::wrong_exchange, "wrong-exchange"},
  };
  static_assert(std::size(rows) == VERDICT_COUNT);  // every verdict has its row here
  for (const row& r : rows) EXPECT_EQ(verdict_word(r.what), r.word) << r.word;
}

// Of the other side's QSOs the nearest in time is taken, the first logged of
// two as near, and one taken already is stepped over; a log of its own call
// is not its own counterpart. A log holds one QSO that counts with a call on
// a band, so the other side's QSOs here are of logs that share a call.
TEST(check_logs_against, pairs_each_qso_with_the_nearest_unpaired_one) {
  struct side {
    const char* own;
    const char* time;  // of its one QSO, with the other call
  };
  struct row {
    std::vector<side> logs;
    std::vector<int> partner;  // of each log's QSO, the log of its counterpart; -1 none
  };
  const row rows[] = {
      // The nearer taken.
      {{{"JA1AAA", "0905"}, {"JA2BBB", "0900"}, {"JA2BBB", "0904"}}, {2, -1, 0}},
      // As near: the first logged, before and after.
      {{{"JA1AAA", "0902"}, {"JA2BBB", "0900"}, {"JA2BBB", "0904"}}, {1, 0, -1}},
      {{{"JA1AAA", "0902"}, {"JA2BBB", "0904"}, {"JA2BBB", "0900"}}, {1, 0, -1}},
      // The one at 0900 taken: the next.
      {{{"JA2BBB", "0900"}, {"JA1AAA", "0900"}, {"JA2BBB", "0902"}, {"JA1AAA", "0901"}},
       {1, 0, 3, 2}},
  };
  for (const row& r : rows) {
    std::vector<checked_log> logs(r.logs.size());
    for (std::size_t l = 0; l < logs.size(); ++l) {
      const std::string own = r.logs[l].own;
      logs[l].own_call = own;
      logs[l].checked = true;
      test_support::add_timed(logs[l].qsos, 3, own == "JA1AAA" ? "JA2BBB" : "JA1AAA", "CW",
                              "2026-06-04", r.logs[l].time, 1);
    }
    const check_verdicts v = check_logs_against(logs, {false, 5});
    for (std::size_t l = 0; l < logs.size(); ++l) {
      if (r.partner[l] < 0) {
        EXPECT_EQ(v.logs[l].of_qso[0], verdict::not_in_log) << r.logs[0].time << " log " << l;
        continue;
      }
      EXPECT_EQ(v.logs[l].of_qso[0], verdict::matched) << r.logs[0].time << " log " << l;
      std::size_t log = 0, index = 0;
      check_verdicts::locate(v.logs[l].partner[0], log, index);
      EXPECT_EQ(log, static_cast<std::size_t>(r.partner[l])) << r.logs[0].time << " log " << l;
    }
  }
  struct self_row {
    std::vector<const char*> times;
    verdict first;
  };
  const self_row selves[] = {
      {{"0900"}, verdict::not_in_log},          // its only QSO is not its own counterpart
      {{"0900", "0900"}, verdict::not_in_log},  // the second is a dupe: no counterpart
  };
  for (const self_row& r : selves) {
    std::vector<checked_log> logs(1);
    logs[0].own_call = "JA1AAA";
    logs[0].checked = true;
    std::int64_t place = 1;
    for (const char* t : r.times)
      test_support::add_timed(logs[0].qsos, 3, "JA1AAA", "CW", "2026-06-04", t, place++);
    EXPECT_EQ(check_logs_against(logs, {false, 5}).logs[0].of_qso[0], r.first) << r.times.size();
  }
}

// The QSO made first counts, in time and not in log order; its repeats are
// dupes that name it, and the other log's QSO is matched to no dupe.
TEST(check_logs_against, counts_the_first_qso_in_time_and_pairs_no_dupe) {
  struct row {
    std::vector<const char*> times;   // of JA1AAA's QSOs with JA2BBB, in log order
    const char* other;                // of JA2BBB's one QSO with JA1AAA
    std::vector<verdict> expected;    // of JA1AAA's QSOs
    std::vector<std::size_t> counts;  // of each of them, the index of the QSO that counts
    verdict other_expected;
  };
  const row rows[] = {
      // Out of time order: the repeat at 00:43 is the dupe.
      {{"0043", "0003"}, "0003", {verdict::dupe, verdict::matched}, {1, 1}, verdict::matched},
      {{"0003", "0043"}, "0003", {verdict::matched, verdict::dupe}, {0, 0}, verdict::matched},
      // At one time, the first logged counts.
      {{"0003", "0003"}, "0003", {verdict::matched, verdict::dupe}, {0, 0}, verdict::matched},
      // The other log's QSO stands by the dupe only: it is matched to none.
      {{"0043", "0004"}, "0043", {verdict::dupe, verdict::not_in_log}, {1, 1}, verdict::not_in_log},
  };
  for (const row& r : rows) {
    std::vector<checked_log> logs(2);
    logs[0].own_call = "JA1AAA";
    logs[1].own_call = "JA2BBB";
    for (checked_log& l : logs) l.checked = true;
    std::int64_t place = 1;
    for (const char* t : r.times)
      test_support::add_timed(logs[0].qsos, 3, "JA2BBB", "CW", "2026-06-04", t, place++);
    test_support::add_timed(logs[1].qsos, 3, "JA1AAA", "CW", "2026-06-04", r.other, place);
    const check_verdicts v = check_logs_against(logs, {false, 5});
    for (std::size_t i = 0; i < r.times.size(); ++i) {
      EXPECT_EQ(v.logs[0].of_qso[i], r.expected[i]) << r.times[0] << " QSO " << i;
      if (r.expected[i] != verdict::dupe) continue;
      std::size_t log = 0, index = 0;
      check_verdicts::locate(v.logs[0].partner[i], log, index);
      EXPECT_EQ(log, 0U) << r.times[0];
      EXPECT_EQ(index, r.counts[i]) << r.times[0];
    }
    EXPECT_EQ(v.logs[1].of_qso[0], r.other_expected) << r.times[0];
    if (r.other_expected != verdict::matched) continue;
    std::size_t log = 0, index = 0;
    check_verdicts::locate(v.logs[1].partner[0], log, index);
    EXPECT_EQ(index, r.counts[0]) << r.times[0];
  }
}

// A call logged without the portable designator its station sent, or with
// one it did not send, is busted: the QSO meant is that station's, matched.
TEST(check_logs_against, busts_a_call_that_differs_by_a_portable_designator) {
  struct row {
    const char* own;     // of the second log
    const char* logged;  // by the first, for it
  };
  const row rows[] = {
      {"JA2BBB/1", "JA2BBB"},    // sent /1, logged without
      {"JA2BBB", "JA2BBB/1"},    // sent none, logged with /1
      {"JA2BBB", "JA2BBB/QRP"},  // and with /QRP
      {"KH6/JA2BBB", "JA2BBB"},  // sent a prefix
  };
  for (const row& r : rows) {
    std::vector<checked_log> logs(2);
    logs[0].own_call = "JA1AAA";
    logs[1].own_call = r.own;
    for (checked_log& l : logs) l.checked = true;
    test_support::add_timed(logs[0].qsos, 3, r.logged, "CW", "2026-06-04", "0100", 1);
    test_support::add_timed(logs[1].qsos, 3, "JA1AAA", "CW", "2026-06-04", "0101", 1);
    const check_verdicts v = check_logs_against(logs, {false, 5});
    EXPECT_EQ(v.logs[0].of_qso[0], verdict::busted) << r.logged;
    EXPECT_EQ(v.logs[0].partner[0], std::uint64_t{1} << 32) << r.logged;
    EXPECT_EQ(v.logs[1].of_qso[0], verdict::matched) << r.logged;
  }
}

// Two logs given with one own call (the run leaves one out; the check
// itself takes both): each log's offset is its own, the other log's QSOs
// with that call stand at their own log's offset.
TEST(check_logs_against, keeps_two_logs_of_one_call_apart) {
  std::vector<checked_log> logs(3);
  const char* const own[] = {"JA1AAA", "JA1AAA", "JA2BBB"};
  for (std::size_t l = 0; l < 3; ++l) {
    logs[l].own_call = own[l];
    logs[l].checked = true;
  }
  std::int64_t place = 1;
  // The first JA1AAA keeps Japan time, nine hours ahead of JA2BBB's UTC.
  test_support::add_timed(logs[0].qsos, 3, "JA2BBB", "CW", "2026-06-04", "1000", place);
  test_support::add_timed(logs[0].qsos, 4, "JA2BBB", "CW", "2026-06-04", "1100", place);
  test_support::add_timed(logs[1].qsos, 3, "JA2BBB", "CW", "2026-06-04", "0100", place);
  test_support::add_timed(logs[2].qsos, 3, "JA1AAA", "CW", "2026-06-04", "0100", place);
  test_support::add_timed(logs[2].qsos, 4, "JA1AAA", "CW", "2026-06-04", "0200", place);
  const check_verdicts v = check_logs_against(logs, {false, 5});
  EXPECT_EQ(v.logs[0].offset, -9 * 60);
  EXPECT_EQ(v.logs[1].offset, 0);  // one QSO is too few to tell
  EXPECT_EQ(v.logs[2].offset, 0);
  EXPECT_EQ(v.logs[0].of_qso[0], verdict::matched);
  EXPECT_EQ(v.logs[0].of_qso[1], verdict::matched);
  // Its counterpart went to the first log's QSO at the same time, after its offset.
  EXPECT_EQ(v.logs[1].of_qso[0], verdict::not_in_log);
  EXPECT_EQ(v.logs[2].of_qso[0], verdict::matched);
}
