// The duplicates named where the log holds them: the line of each QSO as an
// editor counts it, whatever the reader passes over or reads from inside
// another text, and the station told apart as the sheet tells it.

#include "sheet/dupe_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "log/format_reading.h"
#include "log/log_format.h"
#include "log/log_reader.h"
#include "log/qso_sink.h"
#include "sheet/sheet_dupes.h"
#include "unit_support.h"

namespace {

// Feeds whole log texts through recognising, reading into bands and listing duplicates, then
// compares the resulting lines with ones worked out by hand. One helper runs that chain for both
// tests: a table of log kinds and awkward lines, and a log whose duplicates alternate between two
// bands. An expected line carries the line number of the repeat, the call, the band, the mode when
// modes count apart, and the line of the station's first QSO.
struct dupe_lines : in_fresh_dir {};

// The duplicates of `text` read as the run reads it, which must take it for
// a log of `format`.
std::vector<std::string> dupes_of(const log_format& format, const std::string& text,
                                  bool by_mode = false) {
  log_reader outer;
  start_reading_text(outer, std::vector<char>(text.begin(), text.end()));
  log_reader inner;
  const recognised_log log = recognise_text_log(outer, inner);
  // The addresses are compared, so the recognised format must be the very object the row names,
  // not one like it. A fatal assertion cannot stand in a function that returns a value, so after a
  // mismatch the reading goes on with the format passed in.
  EXPECT_EQ(&log.format, &format) << text;
  bands_read read;
  read_into_bands(format, log.qsos, by_mode, read, true);
  // The naming has to carry the same by_mode as the reading above, since it decides whether a line
  // ends its band with the mode. The last false gives plain line numbers, as in LOG.TXT:4, and not
  // the #9 form.
  return dupes_through_sheets(read.bands, format.band_count, read.places, format.keyed_by,
                              {"LOG.TXT", by_mode, false});
}

TEST_F(dupe_lines, name_each_later_qso_of_a_station_by_its_line_and_the_first_one) {
  struct row {
    const char* what;
    const log_format& format;
    std::string log;
    bool by_mode;
    std::vector<std::string> dupes;
  };
  const std::string head = std::string(ZLOG_HEADER) + "\r\n";
  const row rows[] = {
      {"lines passed over still count",
       ZLOG_FORMAT,
       head + dos({zlog_line("QA1ABC", "14"), "", "a remark", zlog_line("QB2XYZ", "99"),
                   zlog_line("QA1ABC", "14"), zlog_line("QA1ABC", "7")}),
       false,
       {"LOG.TXT:6: QA1ABC on 14MHz worked before at line 2"}},
      {"lines ended by LF alone, and the last by none",
       ZLOG_FORMAT,
       std::string(ZLOG_HEADER) + "\n" + zlog_line("QA1ABC", "430") + "\n" +
           zlog_line("QA1ABC", "430"),
       false,
       {"LOG.TXT:3: QA1ABC on 430MHz worked before at line 2"}},
      {"a portable call is a station of its own, named as the log writes it",
       ZLOG_FORMAT,
       head + dos({zlog_line("QA1ABC/3", "1.9"), zlog_line("QA1ABC", "1.9"),
                   zlog_line("QA1ABC/3", "1.9"), zlog_line("QA1ABC/3", "1.9")}),
       false,
       {"LOG.TXT:4: QA1ABC/3 on 1.9MHz worked before at line 2",
        "LOG.TXT:5: QA1ABC/3 on 1.9MHz worked before at line 2"}},
      {"by mode, another mode is another station",
       ZLOG_FORMAT,
       head + dos({zlog_line("QA1ABC", "1200", "CW"), zlog_line("QA1ABC", "1200", "SSB"),
                   zlog_line("QA1ABC", "1200", "SSB")}),
       true,
       {"LOG.TXT:4: QA1ABC on 1.2GHz SSB worked before at line 3"}},
      {"a call too long for a record, among calls that are not",
       ZLOG_FORMAT,
       head + dos({zlog_line("QA1ABCDEFGHIJ", "14"), zlog_line("QA1ABC", "14"),
                   zlog_line("QA1ABCDEFGHIJ", "14", "SSB"), zlog_line("QB2XYZ", "14"),
                   zlog_line("QA1ABCDEFGHIJ", "14"), zlog_line("QA1ABC", "14"),
                   zlog_line("QB2XYZ", "14", "SSB")}),
       true,
       {"LOG.TXT:6: QA1ABCDEFGHIJ on 14MHz CW worked before at line 2",
        "LOG.TXT:7: QA1ABC on 14MHz CW worked before at line 3"}},
      {"a CCC log, its calls reversed whole",
       CCC_FORMAT,
       "CCC\r\n" + dos({ccc_line("QA1ABC/3", "40"), ccc_line("QA1ABC/3", "40")}),
       false,
       {"LOG.TXT:3: QA1ABC/3 on 7MHz worked before at line 2"}},
      {"a Cabrillo log after its header",
       CABRILLO_FORMAT,
       dos({"START-OF-LOG: 3.0", "CALLSIGN: JA9XYZ",
            "QSO: 7012 CW 2017-06-04 0900 JA9XYZ 599 JA1AAA 599",
            "QSO: 7013 CW 2017-06-04 0901 JA9XYZ 599 ja1aaa 599", "END-OF-LOG:"}),
       false,
       {"LOG.TXT:4: JA1AAA on 7MHz worked before at line 3"}},
      {"the log inside a summary sheet, by the lines of the whole file",
       ZLOG_FORMAT,
       dos({"<SUMMARYSHEET VERSION=R2.0>", "<CALLSIGN>JA9XYZ</CALLSIGN>", "<LOGSHEET TYPE=ZLOG>",
            ZLOG_HEADER, zlog_line("QA1ABC", "21"), zlog_line("QA1ABC", "21"), "</LOGSHEET>",
            "</SUMMARYSHEET>"}),
       false,
       {"LOG.TXT:6: QA1ABC on 21MHz worked before at line 5"}},
      {"ADIF, by the line its record starts on",
       ADIF_FORMAT,
       "<EOH>\r\n<CALL:6>QA1ABC <BAND:3>20m "
       "<EOR>\r\n<CALL:6>QA1ABC\r\n\r\n<BAND:3>20m\r\n<EOR>\r\n",
       false,
       {"LOG.TXT:3: QA1ABC on 14MHz worked before at line 2"}},
  };
  // Whole lists are compared, so a duplicate too many, one missing or one out of order fails the
  // row.
  for (const row& r : rows) EXPECT_EQ(dupes_of(r.format, r.log, r.by_mode), r.dupes) << r.what;
}

TEST_F(dupe_lines, follow_the_log_across_bands) {
  const std::string log =
      std::string(ZLOG_HEADER) + "\r\n" +
      dos({zlog_line("QA1ABC", "14"), zlog_line("QB2XYZ", "7"), zlog_line("QB2XYZ", "7"),
           zlog_line("QA1ABC", "14"), zlog_line("QB2XYZ", "7")});
  EXPECT_EQ(dupes_of(ZLOG_FORMAT, log),
            (std::vector<std::string>{"LOG.TXT:4: QB2XYZ on 7MHz worked before at line 3",
                                      "LOG.TXT:5: QA1ABC on 14MHz worked before at line 2",
                                      "LOG.TXT:6: QB2XYZ on 7MHz worked before at line 3"}));
}

}  // namespace
