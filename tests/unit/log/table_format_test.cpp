#include <gtest/gtest.h>

#include "format_reading.h"

namespace {

const std::string BOM = "\xEF\xBB\xBF";

// Each a small table as a logging program or a spreadsheet saves it: the
// right call on the right band, however its columns are named and split.
TEST(table_format, reads_the_columns_of_common_exports) {
  struct row {
    std::string log;
    std::vector<std::string> qsos;
  };
  const row rows[] = {
      {"Call,Freq,Mode,Date,Time,RST Sent,RST Rcvd,Exch\r\n"
       "JA1AAA,14.025,CW,2024-03-21,1200,599,599,10\r\n",
       {"3 JA1AAA CW"}},
      {"QSO_DATE,TIME_ON,CALL,BAND,MODE,RST_SENT,RST_RCVD\n20240321,1200,JA1AAA,20m,SSB,59,59\n",
       {"3 JA1AAA SSB"}},
      // A European spreadsheet: semicolons, a decimal comma, names in other words.
      {"Datum;Zeit;Call;QRG;Mode\r\n21.03.2024;12:00;JA1AAA;14,057;CW\r\n"
       "21.03.2024;12:05;JA2BBB;7,030;CW\r\n",
       {"2 JA2BBB CW", "3 JA1AAA CW"}},
      {"Callsign,Frequency (kHz),Mode\r\nJA1AAA,7012,CW\r\n", {"2 JA1AAA CW"}},
      {"call sign\tband\tmode\r\nJA1AAA\t430\tFM\r\n", {"8 JA1AAA FM"}},
      // The log's own call, in any of its names, is not the worked one.
      {"STATION_CALLSIGN,OPERATOR,MY_CALL,CALL,FREQ\r\nJA9XYZ,JA9XYZ,JA9XYZ,JA1AAA,7.012\r\n",
       {"2 JA1AAA -"}},
      // A separator inside quotes splits nothing.
      {"\"Call\",\"Name\",\"Freq\",\"Mode\"\r\n\"JA1AAA\",\"Smith, John\",\"14.025\",\"CW\"\r\n",
       {"3 JA1AAA CW"}},
      // A mark and blank lines before the header, one between the rows; LF only.
      {BOM + "\r\n  \r\nCall,Band\r\nJA1AAA,40m\r\n\r\nJA2BBB,40m\r\n",
       {"2 JA1AAA -", "2 JA2BBB -"}},
      {"Call,Band\nJA1AAA,40m\nJA2BBB,40m", {"2 JA1AAA -", "2 JA2BBB -"}},
  };
  for (const row& r : rows) {
    const recognised_reading got = read_recognised(r.log);
    EXPECT_EQ(got.format, &TABLE_FORMAT) << r.log;
    EXPECT_EQ(got.got.qsos, r.qsos) << r.log;
    EXPECT_EQ(got.got.skipped.total(), 0) << r.log;
  }
}

// A spreadsheet's sheet saved as tab-separated text: the totals below the
// QSOs are no QSO and no skipped one.
TEST(table_format, passes_over_a_totals_block) {
  const format_reading got =
      read_with(TABLE_FORMAT,
                "CALL\tNR\tNAME\tDATE\tTIME_ON\tTIME_OFF\tFREQ\tRST_SEND\tRST_RCVD\tPOINTS\r\n"
                "JA1AAA\t001\tTARO\t21-3-2024\t1200\t1201\t14,057\t599\t599\t1\r\n"
                "JA2BBB\t002\tJIRO\t21-3-2024\t1210\t1211\t7,030\t599\t599\t1\r\n"
                "\r\n"
                "\t\t\t\t\t\tTotal\t\t\t2\r\n"
                "Total QSOs: 2\r\n");
  EXPECT_EQ(got.qsos, (std::vector<std::string>{"2 JA2BBB -", "3 JA1AAA -"}));
  EXPECT_EQ(got.skipped.total(), 0);
  ASSERT_EQ(got.whole.size(), 2U);
  const qso_taken& q = got.whole[0];
  EXPECT_EQ(q.place, 2);
  EXPECT_EQ(q.date, "21-3-2024");
  EXPECT_EQ(q.time, "1200");
  EXPECT_EQ(q.sent, "599");
  EXPECT_EQ(q.received, "599 001");
  EXPECT_EQ(q.khz, 14057);
}

TEST(table_format, tells_the_unit_of_a_frequency_by_its_size) {
  expect_rows(TABLE_FORMAT, "Call,Freq\r\n",
              {
                  {"JA1AAA,1.83\r\n", "0 JA1AAA -"},
                  {"JA1AAA,1830\r\n", "0 JA1AAA -"},  // kHz: 1830 MHz is on no band
                  {"JA1AAA,3550\r\n", "1 JA1AAA -"},
                  {"JA1AAA,14,057\r\n", "3 JA1AAA -"},  // a decimal comma
                  {"JA1AAA,\"14,057\"\r\n", "3 JA1AAA -"},
                  {"JA1AAA,14057000\r\n", "3 JA1AAA -"},  // Hz
                  {"JA1AAA,1296.1\r\n", "9 JA1AAA -"},    // MHz: 1296 kHz is on no band
                  {"JA1AAA,1296100\r\n", "9 JA1AAA -"},
                  {"JA1AAA,2400\r\n", "10 JA1AAA -"},
                  {"JA1AAA,5760\r\n", "11 JA1AAA -"},
                  {"JA1AAA,144.300 MHz\r\n", "7 JA1AAA -"},
                  {"JA1AAA,7030 kHz\r\n", "2 JA1AAA -"},
                  {"JA1AAA,14.057.000\r\n", "", 0, 1},
                  {"JA1AAA,10.120\r\n", "", 0, 1},  // 30 m: a band this program has no sheet for
                  {"JA1AAA,\r\n", "", 0, 1},
                  {"JA1AAA,abc\r\n", "", 0, 1},
              });
  // The unit in the column's name counts over the size.
  expect_rows(TABLE_FORMAT, "Call,Freq_MHz\r\n",
              {{"JA1AAA,1296\r\n", "9 JA1AAA -"}, {"JA1AAA,1830\r\n", "", 0, 1}});
  expect_rows(TABLE_FORMAT, "Call,Freq (kHz)\r\n",
              {{"JA1AAA,7030\r\n", "2 JA1AAA -"}, {"JA1AAA,14.025\r\n", "", 0, 1}});
}

TEST(table_format, reads_a_band_in_any_of_its_names) {
  expect_rows(TABLE_FORMAT, "Call;Band\r\n",
              {
                  {"JA1AAA;20m\r\n", "3 JA1AAA -"},
                  {"JA1AAA;20M\r\n", "3 JA1AAA -"},
                  {"JA1AAA;20 m\r\n", "3 JA1AAA -"},
                  {"JA1AAA;2m\r\n", "7 JA1AAA -"},
                  {"JA1AAA;70cm\r\n", "8 JA1AAA -"},
                  {"JA1AAA;14\r\n", "3 JA1AAA -"},
                  {"JA1AAA;14MHz\r\n", "3 JA1AAA -"},
                  {"JA1AAA;14 MHz\r\n", "3 JA1AAA -"},
                  {"JA1AAA;1.9\r\n", "0 JA1AAA -"},
                  {"JA1AAA;1.8\r\n", "0 JA1AAA -"},  // a frequency in MHz
                  {"JA1AAA;3,5\r\n", "1 JA1AAA -"},
                  {"JA1AAA;430\r\n", "8 JA1AAA -"},
                  {"JA1AAA;432\r\n", "8 JA1AAA -"},
                  {"JA1AAA;1.2G\r\n", "9 JA1AAA -"},
                  {"JA1AAA;1.2GHz\r\n", "9 JA1AAA -"},
                  {"JA1AAA;5.7G\r\n", "11 JA1AAA -"},
                  {"JA1AAA;1296\r\n", "9 JA1AAA -"},
                  {"JA1AAA;20\r\n", "", 0, 1},  // metres need their unit: "10" may be 10 MHz
                  {"JA1AAA;10\r\n", "", 0, 1},
                  {"JA1AAA;30m\r\n", "", 0, 1},
              });
  // A band column that names a band counts over the frequency.
  expect_rows(TABLE_FORMAT, "Call,Band,Freq\r\n",
              {
                  {"JA1AAA,40m,14.025\r\n", "2 JA1AAA -"},
                  {"JA1AAA,,14.025\r\n", "3 JA1AAA -"},
                  {"JA1AAA,?,14.025\r\n", "3 JA1AAA -"},
              });
}

TEST(table_format, skips_qsos_and_passes_over_rows_that_are_none) {
  expect_rows(TABLE_FORMAT, "Call,Date,Time,Freq,Mode\r\n",
              {
                  {"ja1aaa,2024-03-21,1200,14.025,cw\r\n", "3 JA1AAA CW"},
                  {"JA1AAA,2024-03-21,1200,14.025\r\n", "3 JA1AAA -"},  // a short row
                  {",2024-03-21,1200,14.025,CW\r\n", "", 1, 0},
                  {"JA1 AAA,2024-03-21,1200,14.025,CW\r\n", "", 1, 0},
                  {",2024-03-21,1200,,CW\r\n", "", 1, 0},  // no call, no band: its time counts
                  {"JA1AAA,2024-03-21,1200,10.120,CW\r\n", "", 0, 1},
                  {"JA1AAA\r\n", "", 0, 1},
                  // Passed over, not counted.
                  {",,,Total,25\r\n", ""},
                  {"Total,,,,\r\n", ""},
                  {"Total QSOs: 2\r\n", ""},
                  {",,,,\r\n", ""},
                  {"\r\n", ""},
                  {"Call,Date,Time,Freq,Mode\r\n", ""},  // the header again
              });
}

TEST(table_format, names_the_logs_own_call_and_contest_from_its_rows) {
  struct row {
    std::string start;
    std::string owner, contest;
  };
  const row rows[] = {
      {"Call,Freq,Station_Callsign,Operator,Contest_ID\r\nJA1AAA,7.012,JA9XYZ,JA9OP,ALL-JA\r\n",
       "JA9XYZ", "ALL-JA"},
      {"Call,Freq,Operator\r\nJA1AAA,7.012,JA9OP\r\n", "JA9OP", ""},
      {"Call,Freq,My Call\r\nJA1AAA,7.012,\r\nJA2BBB,7.012,JA9XYZ\r\n", "JA9XYZ", ""},
      {"Call,Freq\r\nJA1AAA,7.012\r\n", "", ""},
  };
  for (const row& r : rows) {
    const log_identity got = TABLE_FORMAT.identity(r.start);
    EXPECT_EQ(got.owner, r.owner) << r.start;
    EXPECT_EQ(got.contest, r.contest) << r.start;
  }
}

}  // namespace
