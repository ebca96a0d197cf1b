#include <gtest/gtest.h>

#include "format_reading.h"

namespace {

// The short form's columns, every one behind the call moved right by 42:
// the band ends in column 103, the mode starts in column 106.
std::string line(const std::string& call, const std::string& band, const std::string& mode) {
  std::string text = "06 04 0900 " + call + " ";
  text.resize(104 - band.size(), ' ');
  return text + band + "  " + mode + " 1\r\n";
}

const std::string HEAD = std::string(101, ' ') + "MHz  mode\r\n";

TEST(zlog_long_format, reads_the_columns_moved_by_42) {
  expect_rows(
      ZLOG_LONG_FORMAT, HEAD,
      {
          {line("JA1AAA", "1.9", "CW"), "0 JA1AAA CW"},
          {line("JA1AAA", "14", "CW"), "3 JA1AAA CW"},
          {line("JR3CCC/1", "144", "FM"), "7 JR3CCC/1 FM"},
          {line("JA1AAA", "430", "SSB"), "8 JA1AAA SSB"},
          {line("JA1AAA", "2400", "CW"), "10 JA1AAA CW"},
          {line("JA1AAA", "5600", "CW"), "11 JA1AAA CW"},
          {line("JA1AAA", "", "CW"), "", 0, 1, 0},
          // A short-form line names no band in the long form's columns.
          {"12 20 0301 QA1ABC        599100       599110M      110M    1.9  CW 1\r\n", "", 0, 1, 0},
      });
}

}  // namespace
