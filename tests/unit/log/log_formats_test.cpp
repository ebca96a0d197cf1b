#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "base/band_table.h"
#include "format_reading.h"
#include "log/log_format.h"
#include "log/log_reader.h"

namespace {

TEST(match_format, tries_the_signatures_in_order) {
  struct row {
    std::string start;
    const log_format* format;
  };
  const std::string long_header = std::string(101, ' ') + "MHz  mode\r\n";
  const row rows[] = {
      {long_header, &ZLOG_LONG_FORMAT},
      {std::string(100, ' ') + "MHz\r\n", &ZLOG_FORMAT},  // one column off: the short form
      {"zLog for Windows Version 2.8\r\n", &ZLOG_ALL_FORMAT},
      {"Worked 1000 stations\r\n", &CTESTWIN_FORMAT},
      {"DATE (JST) TIME   BAND MODE  CALLSIGN\r\n", &JARL_LIST_FORMAT},
      {"DATE TIME BAND\r\n", &ZLOG_FORMAT},  // no CALLSIGN: no list
      {"<ADIF_VER:5>3.1.0 <EOH>\r\n", &ADIF_FORMAT},
      {"<CALL:6>JA1AAA <EOR>\r\n", &ADIF_FORMAT},
      // A header may start with "C"; its <EOH> comes before the first record.
      {"Created by hand\r\n<eoh>\r\n<CALL:6>JA1AAA <EOR>\r\n", &ADIF_FORMAT},
      {"Created by hand\r\n<CALL:6>JA1AAA <EOR> <EOH>\r\n", &CCC_FORMAT},
      {"START-OF-LOG: 3.0\r\n", &CABRILLO_FORMAT},
      {"QSO: 7012 CW 2017-06-04 0900 JA9XYZ 599 JA1AAA 599\r\n", &CABRILLO_FORMAT},
      {"X-QSO: 7012 CW\r\n", &ZLOG_FORMAT},
      // A log a person saved: blank lines before its first line, an indent.
      {"\r\n \t\r\nSTART-OF-LOG: 3.0\r\n", &CABRILLO_FORMAT},
      {"  START-OF-LOG: 3.0\r\n", &CABRILLO_FORMAT},
      {"\r\n\tQSO: 7012 CW 2017-06-04 0900 JA9XYZ 599 JA1AAA 599\r\n", &CABRILLO_FORMAT},
      {"\r\n  X-QSO: 7012 CW\r\n", &ZLOG_FORMAT},
      {"\r\nCCC log\r\nSTART-OF-LOG: 3.0\r\n", &ZLOG_FORMAT},  // its first line holds other text
      {"CCC log\r\n", &CCC_FORMAT},
      {"mon day time  callsign      sent         rcvd      multi   MHz  mode\r\n", &ZLOG_FORMAT},
      {"", &ZLOG_FORMAT},
      // A table's header: a call column and another, split by a separator.
      {"Call,Date,Time,Freq,Mode\r\n", &TABLE_FORMAT},  // not the first-character rule's
      {"CALL\tNR\tNAME\tDATE\tTIME_ON\tTIME_OFF\tFREQ\tRST_SEND\tRST_RCVD\tPOINTS\r\n",
       &TABLE_FORMAT},
      {"Call;QRG;Mode\r\n", &TABLE_FORMAT},
      {"\"Call\",\"Band\"\r\n", &TABLE_FORMAT},
      {"\r\n  \r\nCall,Band\r\n", &TABLE_FORMAT},
      {"DATE,TIME,BAND,MODE,CALLSIGN\r\n", &TABLE_FORMAT},  // the list's words, split by commas
      {"Call,Name\r\n", &CCC_FORMAT},                       // nothing known but the call
      {"Name,Freq,Mode\r\n", &ZLOG_FORMAT},                 // no call column
      {"Call Freq Mode\r\n", &CCC_FORMAT},                  // blanks separate no table
      {"Call,Band,<Mode>\r\n", &CCC_FORMAT},  // a field holding a tag's '<' names no column
      {"Call,Band\r\n<EOH>\r\n<CALL:6>JA1AAA <EOR>\r\n", &ADIF_FORMAT},  // ADIF's free header
      {"QSO:\t7012\tCW\t2017-06-04\t0900\tJA9XYZ\t599\tJA1AAA\t599\r\n", &CABRILLO_FORMAT},
      // Cabrillo cut down to its header lines, the QSO lines after them.
      {"CALLSIGN: JA9XYZ\r\nCONTEST: ALL-JA\r\n"
       "QSO: 7012 CW 2017-06-04 0900 JA9XYZ 599 JA1AAA 599\r\n",
       &CABRILLO_FORMAT},
      {"CONTEST: ALL-JA\r\n\r\n  CALLSIGN: JA9XYZ\r\n\tQSO: 7012 CW 2017-06-04 0900\r\n",
       &CABRILLO_FORMAT},
      {"CALLSIGN: JA9XYZ\r\nSTART-OF-LOG: 3.0\r\n", &CABRILLO_FORMAT},
      {"CALLSIGN: JA9XYZ\r\n", &CCC_FORMAT},  // no QSO line
      {"CCC log\r\nQSO: 7012 CW 2017-06-04 0900 JA9XYZ 599 JA1AAA 599\r\n", &CCC_FORMAT},
      {"Callsign: JA9XYZ\r\nQSO: 7012 CW 2017-06-04 0900\r\n", &CCC_FORMAT},  // tags are capitals
  };
  for (const row& r : rows) {
    EXPECT_EQ(&match_format(first_line_of(r.start), r.start), r.format) << r.start;
  }
}

}  // namespace

// A row that leaves out what its family's maker would have filled in still
// builds: this is what notices.
TEST(log_format, every_row_names_its_console_line_bands_and_width) {
  int wrappers = 0;
  for (const log_format* row : log_kinds()) {
    EXPECT_TRUE((row->recognises == nullptr) != (row->recognises_file == nullptr)) << row->name;
    // The Japanese page names every kind in Japanese; a product's own name
    // (ADIF, Cabrillo) stays as it is.
    EXPECT_FALSE(row->japanese_name.empty()) << row->name;
    if (row->name != "ADIF" && row->name != "Cabrillo") {
      EXPECT_NE(row->japanese_name, row->name) << row->name;
    }
    if (row->unwrap != nullptr) {
      // A log that only holds another has no reader and no sheet of its own.
      ++wrappers;
      EXPECT_EQ(row->read.to_sheets, nullptr) << row->name;
      EXPECT_EQ(row->told_by, evidence::wrapper) << row->name;
      continue;
    }
    EXPECT_TRUE(row->recognition.starts_with("Recognized this logfile as one of the ") &&
                row->recognition.ends_with("-types.\n"))
        << row->name;
    EXPECT_GT(row->band_count, 0) << row->name;
    EXPECT_LE(row->band_count, BAND_COUNT) << row->name;
    EXPECT_GT(row->column_width, 0) << row->name;
    EXPECT_NE(row->read.to_sheets, nullptr) << row->name;
    EXPECT_NE(row->read.to_receiver, nullptr) << row->name;
    EXPECT_EQ(row->saved(),
              row->told_by == evidence::saved_signature || row->told_by == evidence::saved_shape)
        << row->name;
  }
  EXPECT_EQ(wrappers, 1);
  // The kind tried last takes any log, and only one does.
  EXPECT_EQ(std::count_if(log_kinds().begin(), log_kinds().end(),
                          [](const log_format* k) { return k->told_by == evidence::anything; }),
            1);
}

// The help's order is the order a log is looked for under the kinds'
// extensions: both read the one table.
TEST(known_extensions, follow_the_table_of_kinds) {
  const std::vector<std::string_view> want = {".ALL", ".ADI",  ".ADIF", ".LOG",
                                              ".CBR", ".ZLOX", ".ZLO",  ".LG8"};
  EXPECT_EQ(known_extensions(), want);
  EXPECT_EQ(exporters_named(), "zLog, CCC, CTESTWIN, ADIF or Cabrillo");
}

TEST(match_format, looks_past_a_utf8_byte_order_mark) {
  struct row {
    std::string text;
    const log_format* format;
    std::string first_line;
  };
  const std::string BOM = "\xEF\xBB\xBF";
  const row rows[] = {
      {BOM + "START-OF-LOG: 3.0\r\nQSO: 7012 CW\r\n", &CABRILLO_FORMAT, "START-OF-LOG: 3.0"},
      {BOM + "<CALL:6>JA1AAA <BAND:3>20m <EOR>\r\n", &ADIF_FORMAT,
       "<CALL:6>JA1AAA <BAND:3>20m <EOR>"},
      {BOM + "CCC log\r\n", &CCC_FORMAT, "CCC log"},
      // Only a whole mark, and only at the very start.
      {"\xEF\xBB" + std::string("CCC log\r\n"), &ZLOG_FORMAT, "\xEF\xBB" + std::string("CCC log")},
      {"C" + BOM + "\r\n", &CCC_FORMAT, "C" + BOM},
      {BOM + "Call,Band\r\nJA1AAA,40m\r\n", &TABLE_FORMAT, "Call,Band"},
  };
  for (const row& r : rows) {
    log_reader reader;
    start_reading_text(reader, std::vector<char>(r.text.begin(), r.text.end()));
    const std::string_view start = log_start(reader);
    EXPECT_EQ(&match_format(first_line_of(start), start), r.format) << r.text;
    std::string_view line;
    ASSERT_TRUE(next_line(reader, line));
    EXPECT_EQ(line, r.first_line);
  }
}

namespace {

std::string padded(std::string text, std::size_t width) {
  text.resize(std::max(width, text.size()), ' ');
  return text;
}

}  // namespace

// What each text kind hands over beyond the sheet's call, band and mode, read
// where its layout puts it: the place, the date and time as written, the
// exchanges on either side of the call, the frequency where it is given.
TEST(log_format, every_kind_hands_over_what_it_keeps_of_a_qso) {
  struct row {
    const char* kind;
    std::string log;
    std::string date, time, sent, received;
    std::int64_t khz;
  };
  const std::string zlog_long =
      padded(padded(padded("06 04 0900 JA1AAA", 25) + "599 100 TOKYO", 56) + "599 110M SHINJUKU",
             93) +
      "110M";
  const row rows[] = {
      {"zLog",
       "mon day time\r\n12 20 0301 JA1AAA        599100       599110M      110M      7  CW   1\r\n",
       "12 20", "0301", "599100", "599110M", 0},
      {"zLog long", std::string(101, ' ') + "MHz\r\n" + padded(zlog_long, 103) + "7  CW 1\r\n",
       "06 04", "0900", "599 100 TOKYO", "599 110M SHINJUKU", 0},
      {"zLog ALL",
       "zLog for Windows Version 2.8.3.0\r\n" +
           padded(padded(padded("2017/06/04 09:00 JA1AAA", 30) + "599 10M", 42) + "599 20M", 66) +
           "7    CW   1\r\n",
       "2017/06/04", "09:00", "599 10M", "599 20M", 0},
      {"CTESTWIN",
       "Worked 1 stations\r\n" +
           padded(padded(padded("   1  6/ 4 0900", 16) + "JA1AAA", 28) + "7MHz", 36) +
           "CW   599 10M 599 20M\r\n",
       "6/ 4", "0900", "599 10M", "599 20M", 0},
      {"JARL list",
       "DATE (JST) TIME   BAND MODE  CALLSIGN      SENTNo      RCVDNo      Mlt    Pts\r\n"
       "2017-06-04 09:00  7    CW    JA1AAA        599 10M     599 20M     20M    1\r\n",
       "2017-06-04", "09:00", "599 10M", "599 20M", 0},
      {"ADIF",
       "<EOH>\r\n<CALL:6>JA1AAA <BAND:3>40m <MODE:2>CW <QSO_DATE:8>20170604 <TIME_ON:4>0900\r\n"
       "<RST_SENT:3>599 <STX:2>10 <RST_RCVD:3>599 <SRX:2>99 <SRX_STRING:3>20M <FREQ:5>7.012 "
       "<EOR>\r\n",
       "20170604", "0900", "599 10", "599 20M", 7012},
      {"Cabrillo",
       "START-OF-LOG: 3.0\r\nQSO:  7012 CW 2017-06-04 0900 JA9XYZ        599 10M    JA1AAA        "
       "599 "
       "20M\r\n",
       "2017-06-04", "0900", "599 10M", "599 20M", 7012},
      {"table",
       "Call,Date,Time,Freq,Mode,RST_Sent,STX,RST_Rcvd,SRX,SRX_String\r\n"
       "JA1AAA,2017-06-04,0900,7.012,CW,599,10,599,99,20M\r\n",
       "2017-06-04", "0900", "599 10", "599 20M", 7012},
      // The exchanges behind the call are not told apart by the layout.
      {"CCC", "CCC contest log\r\n1220 0301    40 CW JA1AAA 599 100 599 100\r\n", "1220", "0301",
       "", "", 0},
  };
  for (const row& r : rows) {
    const recognised_reading got = read_recognised(r.log);
    ASSERT_EQ(got.got.whole.size(), 1U) << r.kind << ": " << got.kind;
    const qso_taken& q = got.got.whole[0];
    EXPECT_EQ(q.call, "JA1AAA") << r.kind;
    EXPECT_EQ(q.band, 2) << r.kind;
    EXPECT_EQ(q.place, 2) << r.kind;
    EXPECT_EQ(q.date, r.date) << r.kind;
    EXPECT_EQ(q.time, r.time) << r.kind;
    EXPECT_EQ(q.sent, r.sent) << r.kind;
    EXPECT_EQ(q.received, r.received) << r.kind;
    EXPECT_EQ(q.khz, r.khz) << r.kind;
    EXPECT_FALSE(q.has_clock) << r.kind;
  }
}
