#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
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
  int wrappers = 0;
  for (const log_format* row : log_kinds()) {
    EXPECT_TRUE((row->recognises == nullptr) != (row->recognises_file == nullptr)) << row->name;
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
