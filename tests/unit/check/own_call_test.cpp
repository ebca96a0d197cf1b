#include "check/own_call.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/path.h"

namespace {

TEST(own_call_of, reads_the_header_else_the_file_name) {
  struct row {
    const char* start;
    const char* name;
    const char* call;
  };
  const row rows[] = {
      {"START-OF-LOG: 3.0\nCALLSIGN: ja1abc\nQSO: 14025 CW", "x.log", "JA1ABC"},
      // A portable call is a call too.
      {"START-OF-LOG: 3.0\nCALLSIGN: JA1ABC/1\n", "x.log", "JA1ABC/1"},
      // A header without one: the file's name.
      {"START-OF-LOG: 3.0\n", "logs/JH2XYZ.LOG", "JH2XYZ"},
      {"<EOH>\n<STATION_CALLSIGN:6>JA2BBB <OPERATOR:6>JA9OPR", "x.adi", "JA2BBB"},
      {"<EOH>\n<operator:6:s>ja9opr <CALL:6>JA1AAA", "x.adi", "JA9OPR"},
      {"mon day time\n", "ja1abc_acag.txt", "JA1ABC"},
      // The first word that reads as a call: "ALL" and "2026" do not.
      {"mon day time\n", "ALL-2026-7K1XYZ.TXT", "7K1XYZ"},
      {"mon day time\n", "contest.txt", ""},
      // ALLJA1 ends in a digit: no call.
      {"mon day time\n", "ALLJA1.TXT", ""},
      // A spreadsheet named by a date: two digits first are no call's.
      {"Datum\tTijd\tRoepnaam\n", "21MAART.TXT", ""},
  };
  for (const row& r : rows) EXPECT_EQ(own_call_of(r.start, r.name), r.call) << r.start;
}

TEST(own_call_of, splits_the_file_name_at_underscore_dash_dot_and_blank) {
  struct row {
    const char* name;
    const char* call;
  };
  const row rows[] = {
      {"ja1abc acag.txt", "JA1ABC"},
      // The call after a blank: the word before it is no call.
      {"acag JH2XYZ.log", "JH2XYZ"},
      {"ACAG 2026 7K1XYZ.TXT", "7K1XYZ"},
      {"ja1abc-acag.txt", "JA1ABC"},
      {"ja1abc.acag.txt", "JA1ABC"},
      // A blank in the folder's name splits nothing: the folder is no part of the name.
      {"my logs/JR3QQQ.log", "JR3QQQ"},
      // Any other byte joins: "ja1abc+acag" is one word, and no call.
      {"ja1abc+acag.txt", ""},
  };
  for (const row& r : rows) EXPECT_EQ(own_call_of("mon day time\n", r.name), r.call) << r.name;
}

// Only the last component of the path is the log's name, and a 0x5C that is
// the second byte of a character (a backslash to Windows) separates nothing.
TEST(own_call_of, reads_the_name_behind_the_last_separator_only) {
  const auto in = [](const char* folder, const char* name) {
    return std::string(folder) + path_separator() + name;
  };
  struct row {
    std::string name;
    const char* call;
  };
  const row rows[] = {
      // JA1ABC_表.TXT: the kanji's second byte is 0x5C.
      {"JA1ABC_\x95\x5C.TXT", "JA1ABC"},
      {in("logs", "JA1ABC_\x95\x5C.TXT"), "JA1ABC"},
      // A folder 表 holds the log; its 0x5C is no separator either.
      {in("\x95\x5C", "JH2XYZ.LOG"), "JH2XYZ"},
      {in("\x95\x5C", "JH2XYZ_\x95\x5C.LOG"), "JH2XYZ"},
      // The folder's name is no word of the log's.
      {in("7K1XYZ", "contest.txt"), ""},
  };
  for (const row& r : rows) EXPECT_EQ(own_call_of("mon day time\n", r.name), r.call) << r.name;
}

TEST(own_call_of, reads_a_summary_sheets_callsign) {
  EXPECT_EQ(own_call_of("<SUMMARYSHEET VERSION=R2.0>\n<CALLSIGN>JR3QQQ</CALLSIGN>\n<LOGSHEET "
                        "TYPE=ZLOG>\nmon\n",
                        "sheet.txt"),
            "JR3QQQ");
}

}  // namespace
