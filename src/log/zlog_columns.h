#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/byte_words.h"

// The band row of a zLog DOS text line whose band in MHz ends in column 61,
// NO_BAND when its columns name none. The long form reads its lines through
// this with the columns moved.
int zlog_band(std::string_view line);

// The mode's word of a zLog line: from column `column` up to the next blank
// or the line's end; none for a line too short to reach it.
inline std::string_view zlog_mode(std::string_view line, std::size_t column) {
  if (line.size() <= column) return {};
  const char* const word = line.data() + column;
  const std::size_t rest = line.size() - column;
  // A mode's word is a few bytes: its first eight, gathered without reading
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
