#include "log/timed_qsos.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

TEST(read_qso_date, reads_the_dates_the_logs_write) {
  struct row {
    const char* text;
    bool read;
    int year, month, day;
  };
  const row rows[] = {
      {"2017-06-04", true, 2017, 6, 4},  // Cabrillo, the JARL list
      {"2017/06/04", true, 2017, 6, 4},  // zLog ALL
      {"20170604", true, 2017, 6, 4},    // ADIF
      {"06 04", true, 0, 6, 4},          // zLog DOS text: no year
      {"6/ 4", true, 0, 6, 4},           // CTESTWIN text
      {"0604", true, 0, 6, 4},           // CCC
      {"02 29", true, 0, 2, 29},         // without a year the 29th may be meant
      {"2017-02-29", false, 0, 0, 0},    // not in 2017
      {"2016-02-29", true, 2016, 2, 29},
      {"2017-13-01", false, 0, 0, 0},
      {"2017-06-31", false, 0, 0, 0},
      {"", false, 0, 0, 0},
      {"2017-06-04x", false, 0, 0, 0},
      {"170604", false, 0, 0, 0},  // two-digit years are not guessed at
  };
  for (const row& r : rows) {
    int year = -1, month = -1, day = -1;
    ASSERT_EQ(read_qso_date(r.text, year, month, day), r.read) << r.text;
    if (!r.read) continue;
    EXPECT_EQ(year, r.year) << r.text;
    EXPECT_EQ(month, r.month) << r.text;
    EXPECT_EQ(day, r.day) << r.text;
  }
}

TEST(read_qso_clock, reads_hours_and_minutes_and_drops_seconds) {
  struct row {
    const char* text;
    bool read;
    int minute;
  };
  const row rows[] = {
      {"0900", true, 540},    {"2359", true, 1439}, {"090059", true, 540}, {"09:00", true, 540},
      {"9:05:30", true, 545}, {"2400", false, 0},   {"0960", false, 0},    {"900", false, 0},
      {"", false, 0},         {"09:0", false, 0},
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
