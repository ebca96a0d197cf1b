#include <gtest/gtest.h>

#include "format_reading.h"

namespace {

const std::string HEAD =
    "zLog for Windows Version 2.8\r\n\r\n"
    "Date       Time  Callsign     RSTs ExSent RSTr ExRcvd  Mult  Mult2 MHz  Mode Pt\r\n\r\n";

// Date and time in 0-15, call in 17-29, band in 66-70, mode in 71-75.
std::string line(std::string call, std::string band, std::string mode) {
  call.resize(13, ' ');
  band.resize(5, ' ');
  return "2017/06/04 09:00 " + call + std::string(36, '.') + band + mode + "\r\n";
}

TEST(zlog_all_format, reads_fixed_columns_trimmed) {
  expect_rows(ZLOG_ALL_FORMAT, HEAD,
              {
                  {line("JA1AAA", "1.9", "CW"), "0 JA1AAA CW"},
                  {line("JA1AAA", "7", "SSB"), "2 JA1AAA SSB"},
                  {line("JR3CCC/1", "430", "FM"), "8 JR3CCC/1 FM"},
                  {line("JA1AAA", "1200", "FT8"), "9 JA1AAA FT8"},
                  {line("JA1AAA", "1.2G", "CW"), "9 JA1AAA CW"},  // GHz bands also as "G"
                  {line("JA1AAA", "5.6G", "CW"), "11 JA1AAA CW"},
                  {line("JA1AAA", "5600", ""), "11 JA1AAA -"},  // no mode: none on the sheet
                  {line("JA1AAA", "135k", "CW"), "", 0, 1, 0},  // not one of the twelve
                  {line("", "7", "CW"), "", 1, 0, 0},           // no call
                  {"2017/06/04 09:00 JA1AAA    599\r\n", "", 0, 0, 1},  // ends before the band
                  {"\r\n   \r\n", ""},                                  // blank lines are no QSOs
              });
}

TEST(zlog_all_format, is_told_by_its_program_line_or_its_heading) {
  struct row {
    const char* first_line;
    const log_format* format;
  };
  const row rows[] = {
      {"zLog for Windows Version 2.8", &ZLOG_ALL_FORMAT},
      {"Date       Time  Callsign    RSTs ExSent RSTr ExRcvd  Mult  Mult2 MHz  Mode Pt Memo",
       &ZLOG_ALL_FORMAT},
      // The JARL log list names its columns in capitals.
      {"DATE TIME BAND MODE CALLSIGN SENT RCVD", &JARL_LIST_FORMAT},
      {"Date of the contest", &ZLOG_FORMAT},
      {"Date ", &ZLOG_FORMAT},
      // A zLog-type log whose first line names its columns in much the same words.
      {"Date       Time Code   Callsign     RSTs ExSnt  RSTr ExRcv    MHz  Mode Pt Memo",
       &ZLOG_FORMAT},
      {"Date       Time  Call         RSTs ExSent RSTr ExRcvd  Mult  Mult2 MHz  Mode Pt",
       &ZLOG_FORMAT},
  };
  for (const row& r : rows)
    EXPECT_EQ(&match_format(r.first_line, r.first_line), r.format) << r.first_line;
  // The heading as the first line is passed over like the program's line.
  const format_reading got = read_with(
      ZLOG_ALL_FORMAT, std::string(rows[1].first_line) + "\r\n" + line("JA1AAA", "7", "CW"));
  EXPECT_EQ(got.qsos, std::vector<std::string>{"2 JA1AAA CW"});
}

TEST(zlog_all_format, date_heading_only_before_the_first_qso) {
  // Behind the first QSO a line starting with "Date" is read as a QSO.
  const format_reading got =
      read_with(ZLOG_ALL_FORMAT, HEAD + line("JA1AAA", "7", "CW") + "Date 2\r\n");
  EXPECT_EQ(got.qsos, std::vector<std::string>{"2 JA1AAA CW"});
  EXPECT_EQ(got.skipped.cut_short, 1);
}

}  // namespace
