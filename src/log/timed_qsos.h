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
  std::int8_t band;    // a row of the band table
  std::uint8_t month;  // 0 where no date or time could be read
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

  // Keeps the QSO, its time read from its date and time or its clock.
  void add(const qso& q);
  std::string_view call_of(const timed_qso& q) const {
    return {calls.data() + q.call_at, q.call_size};
  }
};

// A date as the logs write it: "2017-06-04", "2017/06/04", "20170604", or
// without a year, as month and day: "06 04", " 6/ 4", "0604". False for
// anything else, and for a day no calendar has; `year` is 0 where the text
// gives none.
bool read_qso_date(std::string_view text, int& year, int& month, int& day);

// A time of day: "0900", "090030", "09:00", "9:00:30"; seconds are dropped.
bool read_qso_clock(std::string_view text, int& minute);

// Minutes since 1970-01-01 00:00 of a date and a minute of its day.
std::int64_t minutes_since_1970(int year, int month, int day, int minute);

// The date and minute of minutes since 1970, for printing.
civil_minute date_of_minutes(std::int64_t minutes);
