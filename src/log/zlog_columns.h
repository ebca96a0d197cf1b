#pragma once

#include <cstddef>
#include <string_view>

// The band row of a zLog DOS text line whose band in MHz ends in column 61,
// NO_BAND when its columns name none. The long form reads its lines through
// this with the columns moved.
int zlog_band(std::string_view line);

// The mode's word of a zLog line: from column `column` up to the next blank
// or the line's end; none for a line too short to reach it.
inline std::string_view zlog_mode(std::string_view line, std::size_t column) {
  if (line.size() <= column) return {};
  const std::string_view rest = line.substr(column);
  return rest.substr(0, rest.find(' '));
}
