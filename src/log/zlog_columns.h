#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/byte_words.h"
#include "base/tokens.h"
#include "log/qso.h"
#include "log/qso_fields.h"

// The band row of a zLog DOS text line whose band in MHz ends in column 61,
// NO_BAND when its columns name none. The long form reads its lines through
// this with the columns moved.
int zlog_band(std::string_view line);

// The month and day of a zLog DOS text line, its first two tokens ("06 04"),
// and its time, the third.
inline std::string_view zlog_date(std::string_view line) {
  const std::string_view month = nth_token(line, 1);
  const std::string_view day = nth_token(line, 2);
  if (month.empty() || day.empty()) return month;
  return line.substr(static_cast<std::size_t>(month.data() - line.data()),
                     static_cast<std::size_t>(day.data() + day.size() - month.data()));
}
inline std::string_view zlog_time(std::string_view line) { return nth_token(line, 3); }

// Where the exchanges stand behind the call: sent from column 25 up to
// `received_from`, received from there up to the multiplier's column.
struct zlog_exchanges {
  std::size_t received_from, multiplier_from;
};
inline constexpr std::size_t ZLOG_SENT_COLUMN = 25;

// The date, time and exchanges of a zLog DOS text line.
inline qso_details zlog_details(std::string_view line, const zlog_exchanges& at) {
  return {.date = zlog_date(line),
          .time = zlog_time(line),
          .sent = column_field(line, ZLOG_SENT_COLUMN, at.received_from),
          .received = column_field(line, at.received_from, at.multiplier_from)};
}

// The mode's name of a zLog line: from column `column` up to the next blank
// or the line's end; none for a line too short to reach it.
[[gnu::always_inline]] inline std::string_view zlog_mode(std::string_view line,
                                                         std::size_t column) {
  if (line.size() <= column) return {};
  const char* const word = line.data() + column;
  const std::size_t rest = line.size() - column;
  // A mode's name is a few bytes: its first eight, gathered without reading
  // past the line, nearly always hold its end, found without a branch a byte.
  const std::uint64_t blanks =
      byte_words::bytes_equal_to(byte_words::gather(word, rest < 8 ? rest : 8), ' ');
  if (blanks != 0) return {word, byte_words::first_marked(blanks)};
  if (rest <= 8) return {word, rest};
  // A longer word is searched on by the library, which is quick over a line
  // of any length.
  const std::string_view tail(word, rest);
  return tail.substr(0, tail.find(' ', 8));
}
