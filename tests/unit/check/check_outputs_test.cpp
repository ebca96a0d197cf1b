#include "check/check_outputs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/checked_qsos.h"

namespace {

// A contest of two logs, one named with a comma and quotes: a match, a
// dupe, a busted call, a unique and a QSO not in the other log.
std::vector<checked_log> two_logs() {
  std::vector<checked_log> logs(2);
  logs[0].name = "a,\"1\".LOG";
  logs[0].own_call = "JA1AAA";
  logs[1].name = "B.LOG";
  logs[1].own_call = "JA2BBB";
  for (checked_log& l : logs) l.checked = true;
  // Lines 2 to 5 of the first log, 7 to 9 of the second.
  const test_support::checked_qso qsos[] = {
      {0, 2, 3, "JA2BBB", "0100"}, {0, 3, 3, "JA2BBB", "0102"}, {0, 4, 4, "JA2BXB", "0110"},
      {0, 5, 2, "JA5ZZZ", "0120"}, {1, 7, 3, "JA1AAA", "0101"}, {1, 8, 4, "JA1AAA", "0111"},
      {1, 9, 5, "JA1AAA", "0130"},
  };
  test_support::add_checked_qsos(logs, qsos);
  return logs;
}

// RFC 4180 as it stands: CR LF after every record, fields quoted or not, a
// quote inside a quoted field doubled, no quote in an unquoted one, every
// record as long as the header. Fails the test at the first fault.
std::vector<std::vector<std::string>> strict_csv(const std::string& text) {
  std::vector<std::vector<std::string>> records;
  std::size_t at = 0;
  while (at < text.size()) {
    std::vector<std::string> record;
    for (;;) {
      std::string field;
      if (text[at] == '"') {
        for (++at;; ++at) {
          if (at >= text.size()) {
            ADD_FAILURE() << "a quoted field runs to the end";
            return {};
          }
          if (text[at] == '"') {
            if (at + 1 < text.size() && text[at + 1] == '"') {
              field.push_back('"');
              ++at;
              continue;
            }
            ++at;
            break;
          }
          field.push_back(text[at]);
        }
      } else {
        while (at < text.size() && text[at] != ',' && text[at] != '\r') {
          if (text[at] == '"' || text[at] == '\n') {
            ADD_FAILURE() << "a quote or a line feed in an unquoted field at " << at;
            return {};
          }
          field.push_back(text[at++]);
        }
      }
      record.push_back(field);
      if (at < text.size() && text[at] == ',') {
        ++at;
        continue;
      }
      if (text.compare(at, 2, "\r\n") != 0) {
        ADD_FAILURE() << "a record that does not end in CR LF at " << at;
        return {};
      }
      at += 2;
      break;
    }
    if (!records.empty() && record.size() != records[0].size())
      ADD_FAILURE() << "record " << records.size() << " has " << record.size() << " fields";
    records.push_back(record);
  }
  return records;
}

// CHECK.CSV's parts as the check writes them, each emptied once taken.
std::vector<std::string> csv_parts(const std::vector<checked_log>& logs, const check_verdicts& v) {
  std::vector<std::string> parts;
  write_check_csv(logs, v, [&](std::string& part) {
    parts.push_back(part);
    part.clear();
  });
  return parts;
}

std::string csv_of(const std::vector<checked_log>& logs, const check_verdicts& v) {
  std::string whole;
  for (const std::string& part : csv_parts(logs, v)) whole += part;
  return whole;
}

// What a QSO not in the other log and a unique are told: the other log's
// nearest QSO with the station, or that it holds none, or that its times
// cannot be read; a call one edit away that two other logs worked.
TEST(write_check_csv, tells_what_the_other_log_holds_and_a_possible_call) {
  using q = test_support::checked_qso;
  struct row {
    std::vector<q> qsos;  // the first is A.LOG's, the one told
    const char* detail;
  };
  const row rows[] = {
      // On another band, out of the window.
      {{{0, 1, 3, "JA2BBB", "0100"}, {1, 1, 4, "JA1AAA", "0130"}},
       "nearest 21MHz CW 2026-06-04T01:30 B.LOG:1 (30 min apart)"},
      // The nearer of two, a dupe there or not.
      {{{0, 1, 3, "JA2BBB", "0100"}, {1, 1, 3, "JA1AAA", "0030"}, {1, 2, 3, "JA1AAA", "0125"}},
       "nearest 14MHz CW 2026-06-04T01:25 B.LOG:2 (25 min apart)"},
      {{{0, 1, 3, "JA2BBB", "0100"}, {1, 1, 3, "JA3CCC", "0100"}},
       "that log holds no QSO with JA1AAA"},
      {{{0, 1, 3, "JA2BBB", "0100"}, {1, 1, 3, "JA3CCC", "0100"}, {1, 2, 3, "JA1AAA", "25:00"}},
       "that log's times cannot be read"},
      {{{0, 1, 3, "JA5ZZY", "0100"}, {1, 1, 3, "JA5ZZZ", "0200"}, {2, 1, 4, "JA5ZZZ", "0300"}},
       "possible JA5ZZZ"},
      // A call named in a detail is UTF-8, as the call column is: the
      // Shift_JIS あ of the other logs' call.
      {{{0, 1, 3, "JA5Z\x82", "0100"},
        {1, 1, 3, "JA5Z\x82\xa0", "0200"},
        {2, 1, 4, "JA5Z\x82\xa0", "0300"}},
       "possible JA5Z\xe3\x81\x82"},
      // Worked by one other log only: no hint.
      {{{0, 1, 3, "JA5ZZY", "0100"}, {1, 1, 3, "JA5ZZZ", "0200"}}, ""},
      // This log and one other: no hint either.
      {{{0, 1, 3, "JA5ZZY", "0100"}, {0, 2, 4, "JA5ZZZ", "0200"}, {1, 1, 3, "JA5ZZZ", "0200"}}, ""},
      // Of two, the one more logs worked.
      {{{0, 1, 3, "JA5ZZY", "0100"},
        {1, 1, 3, "JA5ZZZ", "0200"},
        {2, 1, 3, "JA5ZZZ", "0200"},
        {1, 2, 3, "JA5ZZX", "0300"},
        {2, 2, 3, "JA5ZZX", "0300"},
        {3, 1, 3, "JA5ZZX", "0300"}},
       "possible JA5ZZX"},
      // Of two worked as often, the first in alphabetical order.
      {{{0, 1, 3, "JA5ZZY", "0100"},
        {1, 1, 3, "JA5ZZX", "0300"},
        {2, 1, 3, "JA5ZZX", "0300"},
        {1, 2, 3, "JA5ZZW", "0200"},
        {2, 2, 3, "JA5ZZW", "0200"}},
       "possible JA5ZZW"},
  };
  for (const row& r : rows) {
    std::vector<checked_log> logs(4);
    const char* const own[] = {"JA1AAA", "JA2BBB", "JA3CCC", "JA4DDD"};
    for (std::size_t l = 0; l < logs.size(); ++l) {
      logs[l].name = std::string(1, static_cast<char>('A' + l)) + ".LOG";
      logs[l].own_call = own[l];
      logs[l].checked = true;
    }
    test_support::add_checked_qsos(logs, r.qsos);
    const std::string csv = csv_of(logs, check_logs_against(logs, {false, 5}));
    EXPECT_EQ(strict_csv(csv).at(1).at(8), r.detail) << r.qsos[1].call;
  }
}

TEST(write_check_csv, is_strict_rfc_4180_with_a_row_per_qso) {
  const std::vector<checked_log> logs = two_logs();
  const check_verdicts v = check_logs_against(logs, {false, 5});
  const std::vector<std::vector<std::string>> expected = {
      {"log", "place", "own_call", "call", "band", "mode", "time", "verdict", "detail"},
      {"a,\"1\".LOG", "2", "JA1AAA", "JA2BBB", "14MHz", "CW", "2026-06-04T01:00", "matched",
       "B.LOG:7"},
      {"a,\"1\".LOG", "3", "JA1AAA", "JA2BBB", "14MHz", "CW", "2026-06-04T01:02", "dupe",
       "a,\"1\".LOG:2"},
      {"a,\"1\".LOG", "4", "JA1AAA", "JA2BXB", "21MHz", "CW", "2026-06-04T01:10", "busted",
       "JA2BBB B.LOG:8"},
      {"a,\"1\".LOG", "5", "JA1AAA", "JA5ZZZ", "7MHz", "CW", "2026-06-04T01:20", "unique", ""},
      {"B.LOG", "7", "JA2BBB", "JA1AAA", "14MHz", "CW", "2026-06-04T01:01", "matched",
       "a,\"1\".LOG:2"},
      {"B.LOG", "8", "JA2BBB", "JA1AAA", "21MHz", "CW", "2026-06-04T01:11", "matched",
       "a,\"1\".LOG:4"},
      {"B.LOG", "9", "JA2BBB", "JA1AAA", "28MHz", "CW", "2026-06-04T01:30", "not-in-log",
       "nearest 14MHz CW 2026-06-04T01:02 a,\"1\".LOG:3 (28 min apart)"},
  };
  const std::string csv = csv_of(logs, v);
  EXPECT_EQ(strict_csv(csv), expected);
  // Quoted only where a field needs it.
  EXPECT_EQ(csv.substr(0, 56), "log,place,own_call,call,band,mode,time,verdict,detail\r\n\"");
}

TEST(write_check_csv, names_a_saved_files_qsos_by_number_across_days) {
  // The second log a file a logging program saves: its QSOs are numbered, in
  // its own rows and where a row of the other log names them.
  std::vector<checked_log> logs(2);
  logs[0].name = "A.LOG";
  logs[0].own_call = "JA1AAA";
  logs[1].name = "B.ZLO";
  logs[1].own_call = "JA2BBB";
  logs[1].saved_file = true;
  for (checked_log& l : logs) l.checked = true;
  test_support::add_timed(logs[0].qsos, 3, "JA2BBB", "CW", "2026-06-04", "2359", 2);
  test_support::add_timed(logs[0].qsos, 3, "JA2BBB", "SSB", "2026-06-05", "0001", 3);
  test_support::add_timed(logs[1].qsos, 3, "JA1AAA", "CW", "2026-06-04", "2359", 7);
  test_support::add_timed(logs[1].qsos, 3, "JA1AAA", "SSB", "2026-06-05", "0001", 8);
  const std::vector<std::vector<std::string>> rows =
      strict_csv(csv_of(logs, check_logs_against(logs, {true, 5})));
  const std::vector<std::vector<std::string>> expected = {
      {"log", "place", "own_call", "call", "band", "mode", "time", "verdict", "detail"},
      {"A.LOG", "2", "JA1AAA", "JA2BBB", "14MHz", "CW", "2026-06-04T23:59", "matched", "B.ZLO:#7"},
      {"A.LOG", "3", "JA1AAA", "JA2BBB", "14MHz", "SSB", "2026-06-05T00:01", "matched", "B.ZLO:#8"},
      {"B.ZLO", "#7", "JA2BBB", "JA1AAA", "14MHz", "CW", "2026-06-04T23:59", "matched", "A.LOG:2"},
      {"B.ZLO", "#8", "JA2BBB", "JA1AAA", "14MHz", "SSB", "2026-06-05T00:01", "matched", "A.LOG:3"},
  };
  EXPECT_EQ(rows, expected);
}

TEST(write_check_csv, flushes_whole_rows_of_about_a_part_each) {
  // One log of 60000 QSOs, some 70 bytes a row: four megabytes, so a few parts.
  std::vector<checked_log> logs(1);
  logs[0].name = "A.LOG";
  logs[0].own_call = "JA1AAA";
  logs[0].checked = true;
  std::vector<test_support::checked_qso> qsos;
  for (std::int64_t i = 0; i < 60000; ++i) qsos.push_back({0, i + 1, 3, "JA2BBB", "0100"});
  test_support::add_checked_qsos(logs, qsos);
  const check_verdicts v = check_logs_against(logs, {false, 5});
  const std::vector<std::string> parts = csv_parts(logs, v);
  ASSERT_GE(parts.size(), 3u);
  std::string whole;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // Every part but the last reaches CSV_PART and stops at the row that did.
    if (i + 1 < parts.size()) {
      EXPECT_GE(parts[i].size(), CSV_PART) << i;
      EXPECT_LT(parts[i].size(), CSV_PART + 200) << i;
    }
    EXPECT_TRUE(parts[i].ends_with("\r\n")) << i;
    whole += parts[i];
  }
  EXPECT_EQ(strict_csv(whole).size(), 60001u);
}

TEST(check_report, gives_the_figures_then_every_qso_not_matched) {
  const std::vector<checked_log> logs = two_logs();
  const check_verdicts v = check_logs_against(logs, {false, 5});
  EXPECT_EQ(check_report(logs, v, 0),
            "Check of a,\"1\".LOG, the log of JA1AAA\r\n"
            "\r\n"
            "QSOs          4\r\n"
            "matched       1\r\n"
            "dupe          1\r\n"
            "busted        1\r\n"
            "not-in-log    0\r\n"
            "wrong-band    0\r\n"
            "wrong-mode    0\r\n"
            "unique        1\r\n"
            "unchecked     0\r\n"
            "not read      0\r\n"
            "clock offset  0 h\r\n"
            "\r\n"
            "verdict       what it means\r\n"
            "matched       the other station's log has this QSO: it stands\r\n"
            "dupe          worked before on the band (and mode, where modes count): it counts "
            "nothing\r\n"
            "busted        the call was copied wrong: the QSO is removed\r\n"
            "not-in-log    the other station's log has no such QSO: it is removed\r\n"
            "wrong-band    the other station's log has it on another band: it is removed\r\n"
            "wrong-mode    the other station's log has it in another mode: it is removed\r\n"
            "unique        no other log has the call: it stands, unchecked\r\n"
            "unchecked     no log to check it against, or no time: it stands\r\n"
            "\r\n"
            "place   call         band    mode  time             verdict     detail\r\n"
            "3       JA2BBB       14MHz   CW    2026-06-04T01:02 dupe        a,\"1\".LOG:2\r\n"
            "4       JA2BXB       21MHz   CW    2026-06-04T01:10 busted      JA2BBB B.LOG:8\r\n"
            "5       JA5ZZZ       7MHz    CW    2026-06-04T01:20 unique\r\n");
  EXPECT_EQ(report_name("JA1AAA/3"), "JA1AAA_3.CHK");
}

TEST(check_table, has_a_row_per_log_and_the_total) {
  const std::vector<checked_log> logs = two_logs();
  const check_verdicts v = check_logs_against(logs, {false, 5});
  EXPECT_EQ(check_table(logs, v),
            "call            QSOs  matched    dupe  busted  not-in-log  wrong-band  wrong-mode"
            "  unique  unchecked  offset\n"
            "JA1AAA             4        1       1       1           0           0           0"
            "       1          0       0\n"
            "JA2BBB             3        2       0       0           1           0           0"
            "       0          0       0\n"
            "total              7        3       1       1           1           0           0"
            "       1          0\n");
}

}  // namespace

namespace {

TEST(check_page, has_the_table_and_a_section_per_log) {
  const std::vector<checked_log> logs = two_logs();
  const check_verdicts v = check_logs_against(logs, {false, 5});
  const std::string page = check_page(logs, v);
  EXPECT_TRUE(
      page.starts_with("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n"
                       "<meta charset=\"utf-8\"/>\n<title>Check of 2 logs</title>\n"));
  EXPECT_TRUE(page.ends_with("</tbody>\n</table>\n</section>\n</body>\n</html>\n"));
  const char* const lines[] = {
      "<table>\n<thead>\n<tr><th>call</th><th>QSOs</th><th>matched</th><th>dupe</th><th>busted</th>"
      "<th>not-in-log</th><th>wrong-band</th><th>wrong-mode</th><th>unique</th>"
      "<th>unchecked</th><th>offset</th></tr>\n</thead>\n<tbody>\n",
      "<tr><td><a href=\"#log-1\">JA1AAA</a></td><td class=\"n\">4</td><td class=\"n\">1</td>"
      "<td class=\"n\">1</td><td class=\"n\">1</td><td class=\"n\">0</td><td class=\"n\">0</td>"
      "<td class=\"n\">0</td><td class=\"n\">1</td><td class=\"n\">0</td><td class=\"n\">0</td>"
      "</tr>\n",
      "<tr class=\"total\"><td>total</td><td class=\"n\">7</td><td class=\"n\">3</td>"
      "<td class=\"n\">1</td><td class=\"n\">1</td><td class=\"n\">1</td><td class=\"n\">0</td>"
      "<td class=\"n\">0</td><td class=\"n\">1</td><td class=\"n\">0</td><td class=\"n\"></td>"
      "</tr>\n</tbody>\n</table>\n",
      // The legend, a row a verdict, between the table and the sections.
      "</table>\n<table>\n<thead>\n<tr><th>verdict</th><th>what it means</th></tr>\n</thead>\n"
      "<tbody>\n<tr><td>matched</td><td>the other station's log has this QSO: it "
      "stands</td></tr>\n",
      "<tr><td>unchecked</td><td>no log to check it against, or no time: it stands</td></tr>\n"
      "</tbody>\n</table>\n<section id=\"log-1\">\n",
      // The file's name with its quotes escaped.
      "<section id=\"log-1\">\n<h2>JA1AAA: a,&quot;1&quot;.LOG</h2>\n"
      "<p>Clock offset 0 h; QSOs not read: 0.</p>\n<table>\n<thead>\n<tr><th>place</th>"
      "<th>call</th><th>band</th><th>mode</th><th>time</th><th>verdict</th><th>detail</th>"
      "</tr>\n</thead>\n<tbody>\n",
      "<tr><td class=\"n\">4</td><td>JA2BXB</td><td>21MHz</td><td>CW</td>"
      "<td>2026-06-04T01:10</td><td>busted</td><td>JA2BBB B.LOG:8</td></tr>\n",
      "<section id=\"log-2\">\n<h2>JA2BBB: B.LOG</h2>\n",
      "<tr><td class=\"n\">9</td><td>JA1AAA</td><td>28MHz</td><td>CW</td>"
      "<td>2026-06-04T01:30</td><td>not-in-log</td>"
      "<td>nearest 14MHz CW 2026-06-04T01:02 a,&quot;1&quot;.LOG:3 (28 min apart)</td></tr>\n"
      "</tbody>\n</table>\n"
      "</section>\n",
  };
  for (const char* line : lines) EXPECT_NE(page.find(line), std::string::npos) << line;
  // Matched QSOs stand in the table's figures only: the legend's row is the one word.
  EXPECT_EQ(page.find("<td>matched</td>", page.find("<section")), std::string::npos);
}

}  // namespace

// Whole hours as they always were, else hours and minutes: the table's
// column and the words of the reports and standard error.
TEST(offset_text, writes_whole_hours_and_minutes) {
  struct row {
    int minutes;
    const char* text;
    const char* words;
  };
  const row rows[] = {
      {0, "0", "0 h"},
      {540, "+9", "+9 h"},
      {-540, "-9", "-9 h"},
      {8, "+0:08", "+8 min"},
      {-30, "-0:30", "-30 min"},
      {548, "+9:08", "+9 h 8 min"},
      {-532, "-8:52", "-8 h 52 min"},
  };
  for (const row& r : rows) {
    EXPECT_EQ(offset_text(r.minutes), r.text) << r.minutes;
    EXPECT_EQ(offset_words(r.minutes), r.words) << r.minutes;
  }
}
