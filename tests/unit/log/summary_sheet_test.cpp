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

TEST(summary_sheet, is_read_as_the_log_it_holds_and_nothing_else) {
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
    const recognised_reading read = read_recognised(r.log);
    EXPECT_EQ(read.format, r.inner) << r.log;
    EXPECT_EQ(read.got.qsos, r.qsos) << r.log;
    // The console's line and the page both name the kind by the log inside.
    EXPECT_EQ(read.kind, std::string(r.inner->name) + " in a JARL summary sheet") << r.log;
    EXPECT_EQ(read.japanese_kind,
              "JARLサマリーシートに入った" + std::string(r.inner->japanese_name))
        << r.log;
  }
}

TEST(summary_sheet, inside_a_summary_sheet_is_read_as_a_zlog_type_log) {
  const recognised_reading read =
      read_recognised(summary("<SUMMARYSHEET>\r\n12 20 0301 QA1ABC        599100       "
                              "599110M      110M    1.9  CW 1\r\n"));
  EXPECT_EQ(read.format, &ZLOG_FORMAT);
  // Its first line is taken as a zLog log's header.
  EXPECT_EQ(read.got.qsos, (std::vector<std::string>{"0 QA1ABC CW"}));
}

TEST(summary_sheet, names_its_lines_as_the_whole_file_stands) {
  const std::string log = summary(ZLOG);
  log_reader reader;
  start_reading_text(reader, std::vector<char>(log.begin(), log.end()));
  log_reader inner;
  const recognised_log recognised = recognise_text_log(reader, inner);
  std::string_view line;
  ASSERT_TRUE(next_line(recognised.qsos, line));
  EXPECT_EQ(recognised.qsos.place, 4);
  EXPECT_EQ(line, ZLOG.substr(0, ZLOG.find('\r')));
}

}  // namespace
