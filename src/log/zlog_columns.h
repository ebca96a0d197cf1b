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
  // A mode's word is a few bytes: a plain walk costs less than a library search.
  const char* const word = line.data() + column;
  const std::size_t rest = line.size() - column;
  std::size_t size = 0;
  while (size < rest && word[size] != ' ') ++size;
  return {word, size};
}
