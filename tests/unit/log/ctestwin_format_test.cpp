#include <gtest/gtest.h>

#include "format_reading.h"

namespace {

const std::string HEAD = "Worked 12 stations\r\n\r\n";

// Number in 0-3, date and time in 5-15, call in 16-27, band in 28-35, mode in 36-40.
std::string line(std::string call, std::string band, std::string mode) {
  call.resize(12, ' ');
  band.resize(8, ' ');
  mode.resize(5, ' ');
  return "   1  6/ 4 0900 " + call + band + mode + " 599 10M 599 20M\r\n";
}

TEST(ctestwin_format, reads_bands_with_their_unit) {
  expect_rows(CTESTWIN_FORMAT, HEAD,
              {
                  {line("JA1AAA", "1.9MHz", "CW"), "0 JA1AAA CW"},
                  {line("JA1AAA", "3.5MHz", "SSB"), "1 JA1AAA SSB"},
                  {line("7K4DDD", "7MHz", "CW"), "2 7K4DDD CW"},
                  {line("JR3CCC/1", "430MHz", "FM"), "8 JR3CCC/1 FM"},
                  {line("JA1AAA", "1200MHz", "CW"), "9 JA1AAA CW"},
                  {line("JA1AAA", "1.2GHz", "CW"), "9 JA1AAA CW"},
                  {line("JA1AAA", "2.4GHz", "CW"), "10 JA1AAA CW"},
                  {line("JA1AAA", "5.6GHz", "CW"), "11 JA1AAA CW"},
                  {line("JA1AAA", "10GHz", "CW"), "", 0, 1, 0},  // not one of the twelve
                  {line("JA1AAA", "7", "CW"), "", 0, 1, 0},      // a band needs its unit
                  {line("", "7MHz", "CW"), "", 1, 0, 0},
                  {"   1  6/ 4 0900 JA1AAA\r\n", "", 0, 0, 1},  // ends before the band
              });
}

}  // namespace
