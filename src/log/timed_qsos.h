#pragma once

// The QSOs of one log as the checking of logs against each other takes them:
// call, band, mode, time and place, held for the whole log.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "log/qso.h"

struct timed_qso {
  std::uint32_t call_at;  // in `calls` of its log
  std::uint32_t mode;     // in `modes` of its log: as many as a log can hold QSOs
  std::uint16_t call_size;
  std::uint16_t year;  // 0 where the log gives none
  // Of the day, 0 to 1439, and the day of the month: packed so that a QSO
  // stays 24 bytes with its mode id as wide as its QSO count.
  std::uint16_t minute : 11;
  std::uint16_t day : 5;
  std::int8_t band;        // a row of the band table
  std::uint8_t month : 4;  // 0 where no date or time could be read
  // Read from a date that reads either way (03/04/2024), month first until
  // the log, read whole, decides (settle_date_order).
  std::uint8_t order_open : 1;
  std::int64_t place;
};
static_assert(sizeof(timed_qso) <= 24, "a QSO of a checked log stays 24 bytes");

// The most QSOs one log may hand a check, and the most bytes of calls: a QSO
// is numbered, and its call found, by 32 bits.
inline constexpr std::uint64_t MAX_TIMED_QSOS = 0xFFFFFFFE;
inline constexpr std::uint64_t MAX_CALL_BYTES = 0xFFFFFFFF;

struct timed_qsos {
  std::string calls;               // the worked calls, back to back
  std::vector<std::string> modes;  // each word once, as the log writes it
  std::vector<timed_qso> qsos;
  std::int32_t untimed = 0;   // QSOs whose date or time could not be read
  std::int32_t too_long = 0;  // calls past 65535 bytes: no call, but counted
  // A QSO came past MAX_TIMED_QSOS or MAX_CALL_BYTES: the log cannot be
  // checked, and no QSO after it is kept.
  bool over_limit = false;
  // Each mode's place in `modes`, while the log is read.
  std::unordered_map<std::string, std::uint32_t> mode_at;
  // The timed QSOs' dates written with the year last: how many a number
  // above 12 shows day first, and month first, and the first date that reads
  // either way, as written.
  std::int64_t shown_day_first = 0, shown_month_first = 0;
  std::string open_date;
  // Where settle_date_order found nothing to decide by: the order taken.
  bool order_guessed = false;
  bool read_day_first = false;

  // Keeps the QSO, its time read from its date and time or its clock.
  void add(const qso& q);
  // Once the log is read whole: its dates that read either way are read in
  // the order more of its dates show, or, on a tie, as guessed_order says.
  void settle_date_order();
  std::string_view call_of(const timed_qso& q) const {
    return {calls.data() + q.call_at, q.call_size};
  }
};

// How a date orders its day and month.
enum class date_order : std::uint8_t {
  fixed,        // year first, or no year: the month first
  day_first,    // year last, the first number above 12: "21.03.2024"
  month_first,  // year last, the second number above 12: "03/21/2024"
  either,       // year last, both 12 or less: "03/04/2024"; read month first
};

struct qso_date {
  int year = 0;  // 0 where the text gives none
  int month = 0, day = 0;
  date_order order = date_order::fixed;
};

// A date as people and logs write it: year first, "2017-06-04",
// "2017/06/04", "2017.06.04", "20170604"; year last, "04.06.2017",
// "4-6-2017", "06/04/2017", with a two-digit year ("04.06.17") as POSIX
// reads one, 69 to 99 as 19xx and 00 to 68 as 20xx; or without a year, as
// month and day: "06 04", " 6/ 4", "0604". False for anything else, and for
// a day no calendar has.
bool read_qso_date(std::string_view text, qso_date& date);

// The order a log's dates that read either way are read in when nothing in
// the log decides, by the first of them: month first where it is written
// with '/', as in the United States; day first with '.', '-' or a blank, as
// most of the world writes.
date_order guessed_order(std::string_view text);

// A time of day: "0900", "903" (09:03), "090030", "09:00", "9:00", "09.00",
// "09h00", "9:00:30", "09.00.30". Seconds, which no clock of a check holds,
// are dropped.
bool read_qso_clock(std::string_view text, int& minute);

// Minutes since 1970-01-01 00:00 of a date and a minute of its day.
std::int64_t minutes_since_1970(int year, int month, int day, int minute);

// The date and minute of minutes since 1970, for printing.
civil_minute date_of_minutes(std::int64_t minutes);
