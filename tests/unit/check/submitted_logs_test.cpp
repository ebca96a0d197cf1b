/*
 * Checks how one log is chosen when several carry the same own call, and what becomes of QSOs with
 * a station that has no checked log. The first test feeds pairs to choose_log and compares both
 * the pick and its worded reason; the second runs a whole list through leave_out_duplicates, which
 * clears `checked` on the losers and appends its reasons to the notes. The last fills in verdicts
 * by hand, so it depends on the `checked` flags and own calls alone and not on a run of the
 * matching.
 */
#include "check/submitted_logs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/checked_qsos.h"

namespace {

// A log of JA1AAA whose QSOs were made at `times` ("2024-03-21 1200"; a
// date without a year, "03 21 1200", takes the year its file changed).
checked_log log_at(const std::string& name, std::initializer_list<const char*> times,
                   int changed_year = 0) {
  checked_log log;
  log.name = name;
  log.own_call = "JA1AAA";
  log.checked = true;
  log.changed_year = changed_year;
  std::int64_t place = 0;
  for (const std::string t : times) {
    // The last blank parts date from time, since a date without a year has a blank of its own: "03
    // 21 1200" gives "03 21" and "1200".
    const std::size_t blank = t.rfind(' ');
    test_support::add_timed(log.qsos, 3, "JA2BBB", "CW", t.substr(0, blank), t.substr(blank + 1),
                            ++place);
  }
  return log;
}

TEST(choose_log, keeps_the_one_in_the_period_then_the_newer_then_the_last) {
  // One whole day, both ends given as minutes: 1439 is 23:59, so a QSO on 2024-04-01 lies outside.
  const qso_period march = {minutes_since_1970(2024, 3, 21, 0),
                            minutes_since_1970(2024, 3, 21, 1439)};
  // `earlier` and `later` are the order in which the logs are given, not their age; `later_kept`
  // is true when the second one wins.
  struct row {
    const char* what;
    checked_log earlier, later;
    std::optional<qso_period> period;
    bool later_kept;
    const char* why;
  };
  // The reason gives dates alone when the days differ and adds the times when the day is the same,
  // as 14:00 against 11:00. An empty period leaves the choice to the QSO times, and a full tie
  // goes to the log given last.
  const row rows[] = {
      {"the month before, given last",
       log_at("a", {"2024-03-21 1200", "2024-03-21 1305"}),
       log_at("b", {"2024-02-18 1200"}),
       {},
       false,
       "its QSOs are the newer (2024-03-21 against 2024-02-18)"},
      {"the newer given last",
       log_at("a", {"2024-02-18 1200"}),
       log_at("b", {"2024-03-21 1200"}),
       {},
       true,
       "its QSOs are the newer (2024-03-21 against 2024-02-18)"},
      // By the latest QSO, wherever it stands in its log.
      {"the latest QSO first in its log",
       log_at("a", {"2024-03-21 1400", "2024-03-21 0900"}),
       log_at("b", {"2024-03-21 1000", "2024-03-21 1100"}),
       {},
       false,
       "its QSOs are the newer (2024-03-21 14:00 against 2024-03-21 11:00)"},
      {"one day, told by the time",
       log_at("a", {"2024-03-21 1200"}),
       log_at("b", {"2024-03-21 1201"}),
       {},
       true,
       "its QSOs are the newer (2024-03-21 12:01 against 2024-03-21 12:00)"},
      {"no year: the file's",
       log_at("a", {"03 21 1200"}, 2024),
       log_at("b", {"2024-02-18 1200"}),
       {},
       false,
       "its QSOs are the newer (2024-03-21 against 2024-02-18)"},
      {"no QSO with a time",
       log_at("a", {"2024-03-21 1200"}),
       log_at("b", {"2024-03-21 99"}),
       {},
       false,
       "its QSOs are the newer (2024-03-21 against no time)"},
      {"the same times",
       log_at("a", {"2024-03-21 1200"}),
       log_at("b", {"2024-03-21 1200"}),
       {},
       true,
       "it is given last"},
      // The period outweighs the dates.
      {"the older in the period", log_at("a", {"2024-03-21 1200"}),
       log_at("b", {"2024-04-01 1200"}), march, false, "its QSOs are in the contest's period"},
      {"both in the period", log_at("a", {"2024-03-21 1200"}), log_at("b", {"2024-03-21 1300"}),
       march, true, "its QSOs are the newer (2024-03-21 13:00 against 2024-03-21 12:00)"},
  };
  for (const row& r : rows) {
    const log_choice got = choose_log(r.earlier, r.later, r.period);
    EXPECT_EQ(got.later, r.later_kept) << r.what;
    EXPECT_EQ(got.why, r.why) << r.what;
  }
}

TEST(leave_out_duplicates, keeps_one_log_a_call_and_names_the_others) {
  // The newest stands first, so it wins twice and each of the other two is named against it in a
  // note of its own.
  std::vector<checked_log> logs = {
      log_at("JA1AAA.LOG", {"2024-03-21 1200"}),
      log_at("JA1AAA-test.LOG", {"2024-02-18 1200"}),
      log_at("JA1AAA-old.LOG", {"2024-01-02 1200"}),
  };
  // The oldest log of all, but the only one of its call: age counts only between logs that share a
  // call, so it stays checked and adds no note.
  logs.push_back(log_at("JA2BBB.LOG", {"2024-01-01 0000"}));
  logs.back().own_call = "JA2BBB";
  std::string notes;
  leave_out_duplicates(logs, {}, notes);
  EXPECT_TRUE(logs[0].checked);
  EXPECT_FALSE(logs[1].checked);
  EXPECT_FALSE(logs[2].checked);
  EXPECT_TRUE(logs[3].checked);
  EXPECT_EQ(notes,
            "tarvik: JA1AAA.LOG and JA1AAA-test.LOG are both logs of JA1AAA: JA1AAA.LOG is "
            "checked, its QSOs are the newer (2024-03-21 against 2024-02-18)\n"
            "tarvik: JA1AAA.LOG and JA1AAA-old.LOG are both logs of JA1AAA: JA1AAA.LOG is "
            "checked, its QSOs are the newer (2024-03-21 against 2024-01-02)\n");
}

TEST(leave_unchecked_the_stations_without_a_log, turns_their_unique_qsos_unchecked) {
  std::vector<checked_log> logs(4);
  const char* const own[] = {"JA1AAA", "JA8HHH", "JA9III", "JA9III"};
  // JA9III is there twice, with only the first of its logs set to checked below; JA8HHH has a
  // single log, which is not.
  for (std::size_t l = 0; l < logs.size(); ++l) logs[l].own_call = own[l];
  logs[0].checked = true;
  logs[2].checked = true;
  std::int64_t place = 0;
  // The order of these calls is the order of the verdicts set for log 0 further down.
  for (const char* call : {"JA8HHH", "JA9III", "JA7GGG"})
    test_support::add_timed(logs[0].qsos, 3, call, "CW", "2024-03-21", "1200", ++place);
  // JA8HHH has no checked log, so this QSO would qualify by its station; only its busted verdict
  // keeps it from changing.
  test_support::add_timed(logs[2].qsos, 3, "JA8HHH", "CW", "2024-03-21", "1300", ++place);
  check_verdicts v;
  v.logs.resize(logs.size());
  v.logs[0].of_qso = {verdict::unique, verdict::unique, verdict::unique};
  v.logs[2].of_qso = {verdict::busted};
  leave_unchecked_the_stations_without_a_log(logs, v);
  const std::vector<verdict> first = {
      verdict::unchecked,  // JA8HHH sent a file that is no log
      verdict::unique,     // JA9III has a log checked, the other one left out
      verdict::unique,     // JA7GGG sent nothing
  };
  EXPECT_EQ(v.logs[0].of_qso, first);
  // Only a unique QSO: another verdict stands.
  EXPECT_EQ(v.logs[2].of_qso, std::vector<verdict>{verdict::busted});
}

}  // namespace
