#include "log/timed_qsos.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <utility>
#include <vector>

namespace {

TEST(read_qso_date, reads_the_dates_logs_and_people_write) {
  constexpr date_order FIXED = date_order::fixed, DAY = date_order::day_first,
                       MONTH = date_order::month_first, EITHER = date_order::either;
  struct row {
    const char* text;
    bool read;
    int year, month, day;
    date_order order;
  };
  const row rows[] = {
      {"2017-06-04", true, 2017, 6, 4, FIXED},  // Cabrillo, the JARL list
      {"2017/06/04", true, 2017, 6, 4, FIXED},  // zLog ALL
      {"20170604", true, 2017, 6, 4, FIXED},    // ADIF
      {"2017.06.04", true, 2017, 6, 4, FIXED},
      {"06 04", true, 0, 6, 4, FIXED},        // zLog DOS text: no year
      {"6/ 4", true, 0, 6, 4, FIXED},         // CTESTWIN text
      {"0604", true, 0, 6, 4, FIXED},         // CCC
      {"02 29", true, 0, 2, 29, FIXED},       // without a year the 29th may be meant
      {"2017-02-29", false, 0, 0, 0, FIXED},  // not in 2017
      {"2016-02-29", true, 2016, 2, 29, FIXED},
      {"2017-13-01", false, 0, 0, 0, FIXED},
      {"2017-06-31", false, 0, 0, 0, FIXED},
      {"", false, 0, 0, 0, FIXED},
      {"2017-06-04x", false, 0, 0, 0, FIXED},
      {"170604", false, 0, 0, 0, FIXED},  // a two-digit year first is not guessed at
      // The year last: a number above 12 is the day.
      {"21-3-2024", true, 2024, 3, 21, DAY},
      {"21.03.2024", true, 2024, 3, 21, DAY},
      {"03/21/2024", true, 2024, 3, 21, MONTH},
      {"29.02.2024", true, 2024, 2, 29, DAY},
      {"29.02.2023", false, 0, 0, 0, FIXED},
      {"31.04.2024", false, 0, 0, 0, FIXED},  // April has 30 days
      {"13/13/2024", false, 0, 0, 0, FIXED},  // neither number a month
      {"21.03.1899", false, 0, 0, 0, FIXED},
      // Both 12 or less: read month first, for the log to decide.
      {"03/04/2024", true, 2024, 3, 4, EITHER},
      {"3-4-2024", true, 2024, 3, 4, EITHER},
      // A two-digit year last, as POSIX reads one.
      {"21.03.24", true, 2024, 3, 21, DAY},
      {"21.03.68", true, 2068, 3, 21, DAY},
      {"21.03.69", true, 1969, 3, 21, DAY},
      {"21.03.024", false, 0, 0, 0, FIXED},
      {"21.03.4", false, 0, 0, 0, FIXED},
      {"2024-03-21-01", false, 0, 0, 0, FIXED},  // four numbers
  };
  for (const row& r : rows) {
    qso_date date;
    ASSERT_EQ(read_qso_date(r.text, date), r.read) << r.text;
    if (!r.read) continue;
    EXPECT_EQ(date.year, r.year) << r.text;
    EXPECT_EQ(date.month, r.month) << r.text;
    EXPECT_EQ(date.day, r.day) << r.text;
    EXPECT_EQ(date.order, r.order) << r.text;
  }
}

TEST(guessed_order, takes_a_slash_for_month_first_and_the_rest_for_day_first) {
  struct row {
    const char* text;
    date_order order;
  };
  const row rows[] = {
      {"03/04/2024", date_order::month_first},  // as the United States writes it
      {"03.04.2024", date_order::day_first},
      {"3-4-2024", date_order::day_first},
      {"03 04 2024", date_order::day_first},
      {" 3/ 4/2024", date_order::month_first},  // a blank pads a number: the slash tells
  };
  for (const row& r : rows) EXPECT_EQ(guessed_order(r.text), r.order) << r.text;
}

TEST(read_qso_clock, reads_hours_and_minutes_and_drops_seconds) {
  struct row {
    const char* text;
    bool read;
    int minute;
  };
  const row rows[] = {
      {"0900", true, 540},
      {"2359", true, 1439},
      {"090059", true, 540},
      {"09:00", true, 540},
      {"9:05:30", true, 545},
      {"1903", true, 1143},
      {"19:03", true, 1143},
      {"19.03", true, 1143},
      {"19h03", true, 1143},
      {"19H03", true, 1143},
      {"9:03", true, 543},
      {"903", true, 543},  // three digits: an hour before ten
      {"19:03:27", true, 1143},
      {"190327", true, 1143},
      {"19.03.27", true, 1143},
      {"2400", false, 0},
      {"24:00", false, 0},
      {"0960", false, 0},
      {"19.60", false, 0},
      {"19:03:60", false, 0},  // seconds are dropped only when they are seconds
      {"190360", false, 0},
      {"", false, 0},
      {"09:0", false, 0},
      {"19.3", false, 0},
      {"19-03", false, 0},  // a dash parts a date, not a time
      {"90", false, 0},
      {"19030", false, 0},
  };
  for (const row& r : rows) {
    int minute = -1;
    ASSERT_EQ(read_qso_clock(r.text, minute), r.read) << r.text;
    if (r.read) {
      EXPECT_EQ(minute, r.minute) << r.text;
    }
  }
}

TEST(minutes_since_1970, round_trips_through_the_calendar) {
  EXPECT_EQ(minutes_since_1970(1970, 1, 1, 0), 0);
  EXPECT_EQ(minutes_since_1970(1970, 1, 2, 1), 1441);
  // 2000-03-01 is day 11017 since 1970 (30 years, 7 leap days, Jan and Feb 2000's 60 days).
  EXPECT_EQ(minutes_since_1970(2000, 3, 1, 0), 11017LL * 1440);
  for (const std::int64_t m : {0LL, 1441LL, 11017LL * 1440 + 59, 29507040LL, -1LL}) {
    const civil_minute c = date_of_minutes(m);
    EXPECT_EQ(minutes_since_1970(c.year, c.month, c.day, c.minute), m) << m;
  }
}

}  // namespace

// A mode is kept once and named by its place among the log's modes, however
// many a log writes: the 65537th is not taken for the first.
TEST(timed_qsos_add, names_each_mode_once_past_sixteen_bits) {
  timed_qsos log;
  const qso_details details = {.date = "2026-12-31", .time = "2359"};
  char mode[16];
  for (int n = 0; n < 65537; ++n) {
    std::snprintf(mode, sizeof mode, "M%07d", n);
    log.add({.band = 3, .call = "JA1ABC", .mode = mode, .place = n + 1, .details = &details});
  }
  log.add({.band = 3, .call = "JA1ABC", .mode = "M0000007", .place = 0, .details = &details});
  ASSERT_EQ(log.qsos.size(), 65538U);
  EXPECT_EQ(log.modes.size(), 65537U);
  EXPECT_EQ(log.modes[log.qsos[65536].mode], "M0065536");
  EXPECT_EQ(log.qsos[65537].mode, 7U);  // a mode seen before keeps its id
  // The packed time keeps the last minute of the last day of the year.
  const timed_qso& q = log.qsos.back();
  EXPECT_EQ(q.year, 2026);
  EXPECT_EQ(q.month, 12);
  EXPECT_EQ(q.day, 31);
  EXPECT_EQ(q.minute, 23 * 60 + 59);
}

// The dates of one log that read either way are read as its other dates
// show, each date a number above 12 decides as that number says.
TEST(timed_qsos_settle_date_order, reads_open_dates_as_the_log_shows) {
  struct dated {
    const char* date;
    const char* time;
  };
  struct row {
    const char* why;
    std::vector<dated> qsos;
    std::vector<std::pair<int, int>> month_day;  // of each QSO, once settled
    bool guessed, day_first;
  };
  const row rows[] = {
      {"a first number above 12: day first",
       {{"03/04/2024", "1903"}, {"13/04/2024", "1903"}},
       {{4, 3}, {4, 13}},
       false,
       true},
      {"a second number above 12: month first",
       {{"03/04/2024", "1903"}, {"03/13/2024", "1903"}},
       {{3, 4}, {3, 13}},
       false,
       false},
      {"more dates day first than month first",
       {{"03.04.2024", "1903"},
        {"13.04.2024", "1903"},
        {"14.04.2024", "1903"},
        {"04.13.2024", "1903"}},
       {{4, 3}, {4, 13}, {4, 14}, {4, 13}},
       false,
       true},
      {"more dates month first than day first",
       {{"03.04.2024", "1903"},
        {"04.13.2024", "1903"},
        {"05.14.2024", "1903"},
        {"13.04.2024", "1903"}},
       {{3, 4}, {4, 13}, {5, 14}, {4, 13}},
       false,
       false},
      {"a tie, guessed by the first open date's '.'",
       {{"03.04.2024", "1903"}, {"13.04.2024", "1903"}, {"04.13.2024", "1903"}},
       {{4, 3}, {4, 13}, {4, 13}},
       true,
       true},
      {"nothing decides: '/' is guessed month first",
       {{"03/04/2024", "1903"}, {"05/06/2024", "1903"}},
       {{3, 4}, {5, 6}},
       true,
       false},
      {"nothing decides: '-' is guessed day first",
       {{"3-4-2024", "1903"}, {"2024-05-06", "1903"}},
       {{4, 3}, {5, 6}},
       true,
       true},
      {"no open date: nothing is guessed",
       {{"2024-03-04", "1903"}, {"13/04/2024", "1903"}},
       {{3, 4}, {4, 13}},
       false,
       false},
      {"an untimed QSO's date decides nothing",
       {{"03/04/2024", "2500"}, {"2024-03-04", "1903"}},
       {{0, 0}, {3, 4}},
       false,
       false},
  };
  for (const row& r : rows) {
    timed_qsos log;
    for (const dated& q : r.qsos) {
      const qso_details details = {.date = q.date, .time = q.time};
      log.add({.band = 3, .call = "JA1ABC", .mode = "CW", .place = 1, .details = &details});
    }
    log.settle_date_order();
    EXPECT_EQ(log.order_guessed, r.guessed) << r.why;
    if (r.guessed) {
      EXPECT_EQ(log.open_date, r.qsos[0].date) << r.why;
    }
    EXPECT_EQ(log.read_day_first, r.day_first) << r.why;
    ASSERT_EQ(log.qsos.size(), r.month_day.size()) << r.why;
    for (std::size_t i = 0; i < log.qsos.size(); ++i) {
      EXPECT_EQ(log.qsos[i].month, r.month_day[i].first) << r.why << " #" << i;
      EXPECT_EQ(log.qsos[i].day, r.month_day[i].second) << r.why << " #" << i;
      EXPECT_EQ(log.qsos[i].order_open, 0) << r.why << " #" << i;
    }
  }
}
