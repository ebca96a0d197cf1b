// Every kind of log read for the check: its own call, and the first QSO's
// call, band, time as the log writes it and place.

#include "check/check_reading.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "unit_support.h"

namespace {

// A zLog file of one QSO: the header record, then a record with the time
// as days since 1899-12-30 at 0, the call at 8, mode 92, band 93.
std::string zlo_file(double days, const std::string& call, unsigned band) {
  std::string file(512, '\0');
  std::memcpy(file.data() + 256, &days, sizeof days);
  file[256 + 8] = static_cast<char>(call.size());
  file.replace(256 + 9, call.size(), call);
  file[256 + 93] = static_cast<char>(band);
  return file;
}

std::string long_form_line(const std::string& start, const std::string& band) {
  std::string line(110, ' ');
  line.replace(0, start.size(), start);
  line.replace(104 - band.size(), band.size(), band);
  line.replace(106, 2, "CW");
  return line + "\r\n";
}

struct read_case {
  const char* what;
  std::string name, bytes;
  std::string own_call, call;
  int band, year, month, day, minute;
  std::int64_t place;
};

// The reading's buffer, kept from one log to the next as the run keeps it.
struct check_reading_test : in_fresh_dir {
  std::vector<char> buffer;
};

TEST_F(check_reading_test, reads_call_band_time_and_place_of_every_kind) {
  // 2026-06-04 09:03 is day 46177 since 1899-12-30, and 543 minutes into it.
  const double zlo_days = 46177 + 543.0 / 1440;
  const std::vector<read_case> cases = {
      {"Cabrillo", "a.log",
       "START-OF-LOG: 3.0\nCALLSIGN: JA1ZZZ\nQSO: 14025 CW 2026-06-04 0903 JA1ZZZ 599 1 JA1AAA 599 "
       "2\n",
       "JA1ZZZ", "JA1AAA", 3, 2026, 6, 4, 543, 3},
      {"ADIF", "JA1ZZZ.adi",
       "<EOH>\n\n<call:6>ja1aaa <band:3>40m <qso_date:8>20260604 <time_on:6>090359 <eor>\n",
       "JA1ZZZ", "JA1AAA", 2, 2026, 6, 4, 543, 3},
      {"zLog DOS text, no year", "JA1ZZZ.TXT",
       "mon day time  callsign      sent         rcvd      multi   MHz  mode pts memo\r\n"
       "06 04 0903 JA1AAA        599100       599110M      110M      7  CW 1\r\n",
       "JA1ZZZ", "JA1AAA", 2, 0, 6, 4, 543, 2},
      {"zLog DOS text, long form", "JA1ZZZ.TXT",
       std::string(101, ' ') + "MHz\r\n" + long_form_line("06 04 0903 JA1AAA", "14"), "JA1ZZZ",
       "JA1AAA", 3, 0, 6, 4, 543, 2},
      {"zLog ALL", "JA1ZZZ.ALL",
       "zLog for Windows Version 2.8\r\n\r\n"
       "Date       Time  Callsign     RSTs ExSent RSTr ExRcvd  Mult  Mult2 MHz  Mode Pt\r\n"
       "2026/06/04 09:03 JA1AAA       " +
           std::string(36, '.') + "7    CW\r\n",
       "JA1ZZZ", "JA1AAA", 2, 2026, 6, 4, 543, 4},
      {"CTESTWIN text", "JA1ZZZ.TXT",
       "Worked 1 stations\r\n\r\n   1  6/ 4 0903 JA1AAA      7MHz    CW    599 10M 599 20M\r\n",
       "JA1ZZZ", "JA1AAA", 2, 0, 6, 4, 543, 3},
      {"JARL log list", "JA1ZZZ.TXT",
       "DATE (JST) TIME   BAND MODE  CALLSIGN      SENTNo      RCVDNo      Mlt    Pts\r\n"
       "-----------------------------------------------------------------------------\r\n"
       "2026-06-04 09:03  7    CW    JA1AAA        599 10M     599 20M     20M    1\r\n",
       "JA1ZZZ", "JA1AAA", 2, 2026, 6, 4, 543, 3},
      // The own call from the table's column: the file's name holds none.
      {"table", "a.txt",
       "Call,Date,Time,Freq,Mode,Station_Callsign\r\nJA1AAA,2026-06-04,0903,14.025,CW,JA1ZZZ\r\n",
       "JA1ZZZ", "JA1AAA", 3, 2026, 6, 4, 543, 2},
      {"CCC-type", "JA1ZZZ.TXT", "CCC contest log\r\n0604 0903    40 599 JA1AAA  599 10\r\n",
       "JA1ZZZ", "JA1AAA", 2, 0, 6, 4, 543, 2},
      {"summary sheet", "sheet.txt",
       "<SUMMARYSHEET VERSION=R2.0>\r\n<CALLSIGN>JR3QQQ</CALLSIGN>\r\n<LOGSHEET TYPE=ZLOG>\r\n"
       "mon day time  callsign      sent         rcvd      multi   MHz  mode pts memo\r\n"
       "06 04 0903 JA1AAA        599100       599110M      110M      7  CW 1\r\n"
       "</LOGSHEET>\r\n</SUMMARYSHEET>\r\n",
       "JR3QQQ", "JA1AAA", 2, 0, 6, 4, 543, 5},
      {"zLog's own file", "JA1ZZZ.ZLO", zlo_file(zlo_days, "JA1AAA", 2), "JA1ZZZ", "JA1AAA", 2,
       2026, 6, 4, 543, 1},
  };
  for (const read_case& c : cases) {
    write_file(c.name, c.bytes);
    checked_log log;
    log.name = c.name;
    read_checked_log(log, buffer);
    ASSERT_TRUE(log.checked) << c.what << ": " << log.problem;
    EXPECT_EQ(log.own_call, c.own_call) << c.what;
    ASSERT_EQ(log.qsos.qsos.size(), 1U) << c.what;
    const timed_qso& q = log.qsos.qsos[0];
    EXPECT_EQ(log.qsos.call_of(q), c.call) << c.what;
    EXPECT_EQ(q.band, c.band) << c.what;
    EXPECT_EQ(q.year, c.year) << c.what;
    EXPECT_EQ(q.month, c.month) << c.what;
    EXPECT_EQ(q.day, c.day) << c.what;
    EXPECT_EQ(q.minute, c.minute) << c.what;
    EXPECT_EQ(q.place, c.place) << c.what;
    EXPECT_EQ(log.qsos.untimed, 0) << c.what;
    std::filesystem::remove(c.name);
  }
}

TEST_F(check_reading_test, names_what_keeps_a_log_out) {
  write_file("JA1ZZZ.LG8", std::string(16, '\0'));
  write_file("contest.txt", "mon day time\r\n");
  struct row {
    const char* name;
    const char* problem;
  };
  const row rows[] = {
      {"JA1ZZZ.LG8", "CTESTWIN's own file keeps no time of its QSOs"},
      {"contest.txt", "names no own call, in its header or its file name"},
  };
  for (const row& r : rows) {
    checked_log log;
    log.name = r.name;
    read_checked_log(log, buffer);
    EXPECT_FALSE(log.checked) << r.name;
    EXPECT_EQ(log.problem, r.problem);
  }
  checked_log missing;
  missing.name = "nowhere.log";
  read_checked_log(missing, buffer);
  EXPECT_FALSE(missing.checked);
  EXPECT_TRUE(missing.problem.starts_with("cannot open it: ")) << missing.problem;
}

// A file that holds no QSO, or none that reads as one, is no log sent in.
TEST_F(check_reading_test, takes_a_file_without_a_qso_read_for_no_log) {
  const std::string ccc = "CCC contest log\r\n";
  const auto ccc_line = [](const char* call) {
    return "0604 0903    40 599 " + std::string(call) + " 599 10\r\n";
  };
  struct row {
    std::string bytes;
    bool no_log;
    std::string problem;
  };
  const row rows[] = {
      {"", true, "it holds no QSO"},
      // A Cabrillo header without a QSO line.
      {"START-OF-LOG: 3.0\nCALLSIGN: JA1ZZZ\nEND-OF-LOG:\n", true, "it holds no QSO"},
      // An e-mail's text, read as zLog's: its first line taken for the
      // heading, no other (but the blank one) holds a band.
      {"From: ja1zzz@example.com\nSubject: my log\n\nHere it is.\n", true,
       "it is no log (no QSO of it reads, 2 skipped)"},
      {ccc + ccc_line("1300") + ccc_line("1310") + ccc_line("1320"), true,
       "it is no log (read as CCC-type DOS text because its first character is C; "
       "3 of the 3 calls read from it do not look like calls)"},
      // One odd call among calls is a log.
      {ccc + ccc_line("JA1AAA") + ccc_line("1310") + ccc_line("JA2BBB"), false, ""},
  };
  for (const row& r : rows) {
    write_file("JA1ZZZ.TXT", r.bytes);
    checked_log log;
    log.name = "JA1ZZZ.TXT";
    read_checked_log(log, buffer);
    EXPECT_EQ(log.no_log, r.no_log) << r.bytes;
    EXPECT_EQ(log.checked, !r.no_log) << r.bytes;
    EXPECT_EQ(log.problem, r.problem) << r.bytes;
    EXPECT_EQ(log.own_call, "JA1ZZZ") << r.bytes;
  }
}

// Logs read one after another through one buffer come out as each read alone does.
TEST_F(check_reading_test, reads_many_logs_as_each_alone) {
  std::vector<checked_log> logs(40), alone(40);
  for (std::size_t i = 0; i < logs.size(); ++i) {
    std::string log = "START-OF-LOG: 3.0\nCALLSIGN: JA" + std::to_string(i % 10) + "Z" +
                      std::string(1, static_cast<char>('A' + i / 10)) + "Z\n";
    for (std::size_t q = 0; q <= i; ++q)
      log += "QSO: 14025 CW 2026-06-04 " + std::string(q < 10 ? "000" : "00") + std::to_string(q) +
             " X 599 1 JA1AAA 599 2\n";
    const std::string name = "L" + std::to_string(i) + ".LOG";
    write_file(name, log);
    logs[i].name = alone[i].name = name;
  }
  read_checked_logs(logs);
  for (std::size_t i = 0; i < logs.size(); ++i) {
    read_checked_log(alone[i], buffer);
    ASSERT_TRUE(logs[i].checked) << logs[i].problem;
    EXPECT_EQ(logs[i].own_call, alone[i].own_call);
    EXPECT_EQ(logs[i].qsos.qsos.size(), i + 1);
    EXPECT_EQ(logs[i].qsos.calls, alone[i].qsos.calls);
  }
}

}  // namespace
