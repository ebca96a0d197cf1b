#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/band_table.h"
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
      {"CCC log\r\n", &CCC_FORMAT},
      {"mon day time  callsign      sent         rcvd      multi   MHz  mode\r\n", &ZLOG_FORMAT},
      {"", &ZLOG_FORMAT},
  };
  for (const row& r : rows) {
    EXPECT_EQ(&match_format(first_line_of(r.start), r.start), r.format) << r.start;
  }
}

}  // namespace

// A row that leaves out what its family's maker would have filled in still
// builds: this is what notices.
TEST(log_format, every_row_names_its_console_line_bands_and_width) {
  const log_format* const rows[] = {
      &ZLOG_FORMAT,     &CCC_FORMAT,       &ZLOG_LONG_FORMAT, &ZLOG_ALL_FORMAT,
      &CTESTWIN_FORMAT, &JARL_LIST_FORMAT, &ADIF_FORMAT,      &CABRILLO_FORMAT,
      &ZLOX_FORMAT,     &ZLO_FORMAT,       &LG8_FORMAT,
  };
  for (const log_format* row : rows) {
    EXPECT_TRUE(row->recognition.starts_with("Recognized this logfile as one of the ") &&
                row->recognition.ends_with("-types.\n"))
        << row->name;
    EXPECT_GT(row->band_count, 0) << row->name;
    EXPECT_LE(row->band_count, BAND_COUNT) << row->name;
    EXPECT_GT(row->column_width, 0) << row->name;
    EXPECT_NE(row->read, nullptr) << row->name;
    EXPECT_TRUE((row->recognises == nullptr) != (row->recognises_file == nullptr)) << row->name;
  }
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
