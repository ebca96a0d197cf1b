#include <gtest/gtest.h>

#include "format_reading.h"

namespace {

std::string summary(const std::string& inner) {
  return "  <SummarySheet VERSION=R2.0>\r\n<CALLSIGN>JA9XYZ</CALLSIGN>\r\n"
         "<LOGSHEET TYPE=ZLOG>\r\n" +
         inner +
         "</LOGSHEET>\r\n"
         // Outside the log: no QSO, however much it looks like one.
         "12 20 0301 QZ9ZZZ        599100       599110M      110M    1.9  CW 1\r\n"
         "</SUMMARYSHEET>\r\n";
}

const std::string ZLOG =
    "mon day time  callsign      sent         rcvd      multi   MHz  mode pts memo\r\n"
    "12 20 0301 QA1ABC        599100       599110M      110M    1.9  CW 1\r\n"
    "12 20 0301 QB2XY/2       599100       599110M      110M    430  FM 1\r\n";

const std::string CCC =
    "CCC log\r\n"
    "xxxxxxxxxxx  40 a b QA1ABC\r\n";

TEST(summary_sheet_format, reads_only_the_inner_log_as_its_own_kind) {
  struct row {
    std::string log;
    const log_format* inner;
    std::vector<std::string> qsos;
  };
  const row rows[] = {
      {summary(ZLOG), &ZLOG_FORMAT, {"0 QA1ABC CW", "8 QB2XY/2 FM"}},
      {summary(CCC), &CCC_FORMAT, {"2 QA1ABC -"}},
      {summary("Worked 1 stations\r\n\r\n   1  6/ 4 0900 JA1AAA      7MHz    CW   \r\n"),
       &CTESTWIN_FORMAT,
       {"2 JA1AAA CW"}},
      {summary("QSO: 7012 CW 2017-06-04 0900 JA9XYZ 599 JA1AAA 599\r\n"),
       &CABRILLO_FORMAT,
       {"2 JA1AAA CW"}},
      {summary("<CALL:6>JA1AAA <BAND:3>20m <EOR>\r\n"), &ADIF_FORMAT, {"3 JA1AAA -"}},
      // zLog's electronic log: its ALL export from the column heading on.
      {summary("Date       Time  Callsign    RSTs ExSent RSTr ExRcvd  Mult  Mult2 MHz  Mode Pt "
               "Memo\r\n"
               "2023/05/17 21:30 JR8LRQ       599 106P    599 114M    114   -     7    CW   1  "
               "TX#0\r\n"),
       &ZLOG_ALL_FORMAT,
       {"2 JR8LRQ CW"}},
      // Without a LOGSHEET line nothing is read, not even what looks like a QSO.
      {"<SUMMARYSHEET>\r\n" + ZLOG + "</SUMMARYSHEET>\r\n", &ZLOG_FORMAT, {}},
      {summary(""), &ZLOG_FORMAT, {}},
  };
  for (const row& r : rows) {
    const log_format format = recognise_format(first_line_of(r.log), r.log);
    EXPECT_EQ(format.recognition, r.inner->recognition) << r.log;
    EXPECT_EQ(format.band_count, r.inner->band_count) << r.log;
    EXPECT_EQ(format.key, r.inner->key) << r.log;
    EXPECT_EQ(format.column_width, r.inner->column_width) << r.log;
    EXPECT_EQ(format.read, SUMMARY_SHEET_FORMAT.read) << r.log;
    // What the page of --html names the log as: the file it is, not the log inside.
    EXPECT_EQ(format.name, "JARL summary sheet") << r.log;
    log_format with_key = SUMMARY_SHEET_FORMAT;
    with_key.key = format.key;
    EXPECT_EQ(read_with(with_key, r.log).qsos, r.qsos) << r.log;
  }
}

TEST(summary_sheet_inner_start, is_the_text_between_the_logsheet_lines) {
  EXPECT_EQ(summary_inner_start(summary("A\r\nB\r\n")), "A\r\nB\r\n");
  EXPECT_EQ(summary_inner_start("<SUMMARYSHEET>\n<logsheet>\nA\n"), "A\n");  // cut by the read
  EXPECT_EQ(summary_inner_start("<SUMMARYSHEET>\nA\n</LOGSHEET>\n"), "");
}

}  // namespace
