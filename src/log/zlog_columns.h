#pragma once

#include <cstddef>
#include <string_view>

#include "base/tokens.h"

// The band row of a zLog DOS text line whose band in MHz ends in column 61,
// NO_BAND when its columns name none. The long form reads its lines through
// this with the columns moved.
int zlog_band(std::string_view line);

// The mode's word of a zLog line: from column `column` up to the next blank
// or the line's end; none for a line too short to reach it.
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

inline std::string_view zlog_mode(std::string_view line, std::size_t column) {
  if (line.size() <= column) return {};
  const std::string_view rest = line.substr(column);
  return rest.substr(0, rest.find(' '));
}
