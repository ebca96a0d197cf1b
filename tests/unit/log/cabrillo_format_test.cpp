#include <gtest/gtest.h>

#include "format_reading.h"
#include "unit_support.h"

namespace {

const std::string HEAD = "START-OF-LOG: 3.0\r\nCALLSIGN: JA9XYZ\r\n";

TEST(cabrillo_format, finds_the_worked_call) {
  expect_rows(
      CABRILLO_FORMAT, HEAD,
      {
          {"QSO:  7012 CW 2017-06-04 0900 JA9XYZ 599 10M JA1AAA 599 20M\r\n", "2 JA1AAA CW"},
          {"QSO:\t7012\tCW\t2017-06-04\t0900\tJA9XYZ\t599\t10M\tJA1AAA\t599\t20M\r\n",
           "2 JA1AAA CW"},
          // An odd token count: the last one is the transmitter id.
          {"QSO: 14025 PH 2017-06-04 0900 JA9XYZ 59 10M JA1AAA 59 20M 1\r\n", "3 JA1AAA PH"},
          // Four tokens each way.
          {"QSO: 21030 CW 2017-06-04 0900 JA9XYZ 599 1 A 73 JA1AAA 599 2 B 74\r\n", "4 JA1AAA CW"},
          // Sent RST and serial, received four: the guess is a serial, so the
          // first call-shaped token after the sending call is taken.
          {"QSO: 28100 CW 2017-06-04 0900 JA9XYZ 599 001 JA1AAA 599 002 A 73\r\n", "5 JA1AAA CW"},
          // A grid square is call-shaped but no call: when the guess fails, it
          // is passed over.
          {"QSO: 50100 PH 2017-06-04 0900 JA9XYZ PM95 JR3CCC/1 599 001 QM05\r\n", "6 JR3CCC/1 PH"},
          {"QSO: 50 FM 2017-06-04 0900 JA9XYZ 59 JA1AAA 59\r\n", "6 JA1AAA FM"},
          {"QSO: 144 FM 2017-06-04 0900 JA9XYZ 59 JA1AAA 59\r\n", "7 JA1AAA FM"},
          {"QSO: 432 FM 2017-06-04 0900 JA9XYZ 59 JA1AAA 59\r\n", "8 JA1AAA FM"},
          {"QSO: 1.2G FM 2017-06-04 0900 JA9XYZ 59 JA1AAA 59\r\n", "9 JA1AAA FM"},
          {"QSO: 2.3G FM 2017-06-04 0900 JA9XYZ 59 JA1AAA 59\r\n", "10 JA1AAA FM"},
          {"QSO: 5.7G FM 2017-06-04 0900 JA9XYZ 59 JA1AAA 59\r\n", "11 JA1AAA FM"},
          {"QSO: 1830 CW 2017-06-04 0900 JA9XYZ 599 JA1AAA 599\r\n", "0 JA1AAA CW"},
          // A frequency with a fraction of a kHz; a call in lower case is the same call.
          {"QSO: 14042.5 CW 2017-06-04 0900 JA9XYZ 599 ja1aaa 599\r\n", "3 JA1AAA CW"},
          {"QSO: 14031.0 CW 2017-06-04 0900 JA9XYZ 599 JA1AAA 599\r\n", "3 JA1AAA CW"},
          {"QSO: 14031. CW 2017-06-04 0900 JA9XYZ 599 JA1AAA 599\r\n", "", 0, 1, 0},
          {"QSO: 14031.5k CW 2017-06-04 0900 JA9XYZ 599 JA1AAA 599\r\n", "", 0, 1, 0},
          {"QSO: 3500 RY 2017-06-04 0900 JA9XYZ 599 QAZ 599\r\n", "1 QAZ RY"},  // no digit
          {"QSO: 222 FM 2017-06-04 0900 JA9XYZ 59 JA1AAA 59\r\n", "", 0, 1, 0},
          {"QSO: 10100 CW 2017-06-04 0900 JA9XYZ 599 JA1AAA 599\r\n", "", 0, 1, 0},
          {"QSO: 7012 CW 2017-06-04 0900 JA9XYZ 599 001 599 002\r\n", "", 1, 0, 0},
          {"QSO: 7012 CW 2017-06-04 0900\r\n", "", 0, 0, 1},
          {"X-QSO: 7012 CW 2017-06-04 0900 JA9XYZ 599 10M JA1AAA 599 20M\r\n", ""},
          // A line a person indented is read as it stands without the indent.
          {"  QSO: 7012 CW 2017-06-04 0900 JA9XYZ 599 JA1AAA 599\r\n", "2 JA1AAA CW"},
          {"\tQSO: 7012 CW 2017-06-04 0900 JA9XYZ 599 JA1AAA 599\r\n", "2 JA1AAA CW"},
          {"  X-QSO: 7012 CW 2017-06-04 0900 JA9XYZ 599 JA1AAA 599\r\n", ""},
          {"END-OF-LOG:\r\n", ""},
      });
}

TEST(cabrillo_format, a_first_line_that_is_a_qso_is_read) {
  const format_reading got = read_with(CABRILLO_FORMAT,
                                       "QSO: 7012 CW 2017-06-04 0900 JA9XYZ 599 JA1AAA 599\n"
                                       "QSO: 7012 CW 2017-06-04 0901 JA9XYZ 599 JH2BBB 599\n");
  EXPECT_EQ(got.qsos, (std::vector<std::string>{"2 JA1AAA CW", "2 JH2BBB CW"}));
}

TEST(cabrillo_format, takes_the_worked_call_from_the_column_its_like_lines_keep_it_in) {
  // Exchanges of other lengths each way (as ADIF2CABR writes them): a serial
  // glued to a name or a count glued to a word looks like a call to a guess,
  // but only the column of calls holds one on every line.
  const format_reading got = read_with(
      CABRILLO_FORMAT,
      HEAD +
          "QSO: 14057 CW 2024-03-21 1901 I5ECW  599 599VANNI164 ON6NL  599 NTC 154   2 POINTS\r\n"
          "QSO: 14057 CW 2024-03-21 1902 I5ECW  599 599VANNI165 DL1ABC 599 NTC 155   2 POINTS\r\n"
          "QSO: 14057 CW 2024-03-21 1903 I5ECW  599 599VANNI166 PA7F   599 NTC 181 2POINTS\r\n"
          "QSO: 14057 CW 2024-03-21 1904 I5ECW  599 599VANNI167 G3XYZ  599 NTC 182 2POINTS\r\n"
          // Its column holds no call here: the first one after the sending call stands in.
          "QSO: 14057 CW 2024-03-21 1905 I5ECW  599 599VANNI168 599 F5ABC NTC 183 2POINTS\r\n");
  EXPECT_EQ(got.qsos, (std::vector<std::string>{"3 DL1ABC CW", "3 F5ABC CW", "3 G3XYZ CW",
                                                "3 ON6NL CW", "3 PA7F CW"}));
  EXPECT_EQ(got.calls_guessed, 1);
}

using cabrillo_file = in_fresh_dir;

}  // namespace

// The vote takes every line of a count before the first QSO goes out: lines
// read in blocks after the first one outvote it, and the text is read again
// from its start, inside a summary sheet too.
TEST_F(cabrillo_file, votes_over_the_whole_file_before_it_reads_a_qso) {
  const std::string qso = "QSO: 14057 CW 2024-03-21 1901 I5ECW 599 ";
  std::string lines = qso + "Q1Q 599 001\r\n";
  std::vector<std::string> want = {"2 X1X CW", "3 K1K CW", "3 Q1Q CW"};
  for (int i = 0; i < 3000; ++i) lines += qso + "599 599 JA1AAA\r\n";
  want.insert(want.begin() + 1, 3000, "3 JA1AAA CW");
  // The one line of its count takes its first call.
  lines += "QSO: 7012 CW 2024-03-21 1901 I5ECW 599 001 X1X 599 Y1Y 7\r\n";
  lines += qso + "K1K 599 001\r\n";
  std::sort(want.begin(), want.end());
  const std::string summary = "<SUMMARYSHEET>\r\n<LOGSHEET TYPE=CABRILLO>\r\n" + lines +
                              "</LOGSHEET>\r\n" + qso + "599 599 JA2BBB\r\n</SUMMARYSHEET>\r\n";
  // A summary sheet's log is read through the sheet's own reader.
  for (const std::string& text : {HEAD + lines, summary}) {
    ASSERT_GT(text.size(), 128u * 1024);
    write_file("C.LOG", text);
    const recognised_reading read = read_file_recognised("C.LOG");
    EXPECT_EQ(read.format, &CABRILLO_FORMAT) << text.substr(0, 80);
    const format_reading& got = read.got;
    EXPECT_EQ(got.qsos, want) << text.substr(0, 80);
    EXPECT_EQ(got.calls_guessed, 2);
    EXPECT_EQ(got.skipped.total(), 0);
  }
}
