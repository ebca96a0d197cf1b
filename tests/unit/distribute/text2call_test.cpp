/*
 * Runs text2call on small logs written to disk and checks what it prints, the band files it leaves
 * and the state it stores in g_run. A test writes its log, and any leftover or blocking entry,
 * before the run. distribute captures the output, and failure_of goes through it to turn a
 * run_failure into its message. g_run carries the mode option in and the band names, line counts
 * and log type out.
 */
#include "distribute/text2call.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "run/failure.h"
#include "temp_dir.h"

namespace {

using text2call_test = fresh_dir;

// The last line gets its CR LF too, so a test that needs an unterminated last line appends it to
// the result.
std::string dos(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  return text;
}

// Runs text2call and gives what it printed.
std::string distribute(const std::string& base) {
  testing::internal::CaptureStdout();
  try {
    text2call(base, base);
  } catch (...) {
    // GoogleTest allows one stdout capture at a time, so it must be ended before the exception
    // leaves, or the next CaptureStdout would abort.
    testing::internal::GetCapturedStdout();
    throw;
  }
  return testing::internal::GetCapturedStdout();
}

// Only run_failure is caught; another exception passes through and fails the test.
std::string failure_of(const std::string& base) {
  try {
    distribute(base);
  } catch (const run_failure& f) {
    return f.message;
  }
  return "no failure";
}

}  // namespace

TEST_F(text2call_test, writes_zlog_keys_by_band_and_deletes_empty_bands) {
  write_file("T.TXT",
             dos({zlog_line("QA1ABC", "14"), zlog_line("QA1ABC", "14"), zlog_line("QB2XYZ/3", "14"),
                  zlog_line("QC3DEF", "1200"), zlog_line("QD4GHI", "13")}));
  const std::string out = distribute("T");
  // The \r returns to the start of the line, and the blanks after the second message cover the
  // tail of the longer first one.
  EXPECT_EQ(out,
            "Recognized this logfile as one of the zLog-types.\n"
            "now distributing.  Wait...\rjust distributed ...                 \n");
  // The first line only tells the log type, even when it looks like a QSO.
  EXPECT_EQ(read_file_bytes("T.20D"), "CBA1AQ\r\nZYX2BQ/3\r\n");
  EXPECT_EQ(read_file_bytes("T.12D"), "FED3CQ\r\n");
  EXPECT_EQ(g_run.bands[3].lines_written, 2);
  EXPECT_EQ(g_run.bands[9].lines_written, 1);
  EXPECT_EQ(g_run.log_type, log_kind::zlog);
  // The 13 line matches no band, so it adds to none of these counts. Names stay set after the
  // files are deleted, which lets them be looked up here.
  for (int b : {0, 1, 2, 4, 5, 6, 7, 8, 10, 11}) {
    EXPECT_FALSE(exists(g_run.bands[b].file_name)) << g_run.bands[b].file_name;
    EXPECT_EQ(g_run.bands[b].lines_written, 0);
  }
  EXPECT_EQ(g_run.bands[11].file_name, "T.56D");
}

TEST_F(text2call_test, adds_the_first_mode_character_with_the_mode_option) {
  g_run.mode_option = true;
  std::string short_line = zlog_line("QE5JKL", "7");
  short_line.resize(64);  // ends before the mode column
  write_file("T.TXT", dos({ZLOG_HEADER, zlog_line("QA1ABC", "7", "SSB"),
                           zlog_line("QA1ABC", "7", " W"), short_line}) +
                          zlog_line("QB2XYZ", "7", "FM"));  // last line without a line end
  distribute("T");
  // The mode " W" starts with a blank, so its key ends in two blanks: the separator and the mode
  // character. The short line gets neither.
  EXPECT_EQ(read_file_bytes("T.40D"), "CBA1AQ S\r\nCBA1AQ  \r\nLKJ5EQ\r\nZYX2BQ F\r\n");
}

TEST_F(text2call_test, writes_ccc_keys_reversed_whatever_the_mode_option) {
  g_run.mode_option = true;
  write_file("C.TXT", dos({"CCC log", ccc_line("QA1ABC/1", "160"), ccc_line("QB2XYZ", "15"),
                           ccc_line("QC3DEF", "10"), ccc_line("QD4GHI", "30")}));
  EXPECT_EQ(distribute("C"),
            "Recognized this logfile as one of the CCC-types.\n"
            "now distributing.  Wait...\rjust distributed ...                 \n");
  // The whole token is reversed, so "/1" moves to the front, while a zLog key keeps its "/3" at
  // the end.
  EXPECT_EQ(read_file_bytes("C.19D"), "1/CBA1AQ\r\n");
  EXPECT_EQ(read_file_bytes("C.15D"), "ZYX2BQ\r\n");
  EXPECT_EQ(read_file_bytes("C.10D"), "FED3CQ\r\n");
  EXPECT_EQ(g_run.bands[6].file_name, "");
}

TEST_F(text2call_test, empties_or_deletes_leftovers_of_its_own_log_type_only) {
  write_file("C.19D", "old sheet\r\n");
  write_file("C.80D", "old sheet\r\n");
  write_file("C.06D", "kept\r\n");  // 50 MHz is no band of a CCC-type log
  write_file("C.TXT", dos({"C", ccc_line("QA1ABC", "160")}));
  distribute("C");
  EXPECT_EQ(read_file_bytes("C.19D"), "CBA1AQ\r\n");
  EXPECT_FALSE(exists("C.80D"));
  EXPECT_EQ(read_file_bytes("C.06D"), "kept\r\n");
}

TEST_F(text2call_test, takes_an_empty_or_lower_case_c_log_for_zlog) {
  // The literal is split because C is a hex digit and would otherwise be read as part of the \x1a
  // escape.
  for (const char* text : {"", "c\r\n",
                           "\x1a"
                           "C\r\n"}) {
    // Clears the names and counts of the previous text, so each pass is judged alone.
    g_run = run_state{};
    write_file("E.TXT", text);
    EXPECT_EQ(distribute("E"),
              "Recognized this logfile as one of the zLog-types.\n"
              "now distributing.  Wait...\rjust distributed ...                 \n");
    for (const band_state& band : g_run.bands) {
      EXPECT_EQ(band.lines_written, 0);
      EXPECT_FALSE(exists(band.file_name));
    }
  }
}

TEST_F(text2call_test, routes_a_long_line_as_one_record) {
  // Splitting the 300 extra characters into further records would raise the count above 1.
  std::string line = zlog_line("QA1ABC", "21") + std::string(300, 'z');
  write_file("L.TXT", dos({ZLOG_HEADER, line, "", "short"}));
  distribute("L");
  EXPECT_EQ(read_file_bytes("L.15D"), "CBA1AQ\r\n");
  EXPECT_EQ(g_run.bands[4].lines_written, 1);
}

TEST_F(text2call_test, writes_an_empty_key_for_a_line_without_a_call) {
  // 58 blanks put the band in columns 58 to 61, counted from 0, so the line is routed although it
  // has no call.
  std::string line(58, ' ');
  line += "   7  CW";
  write_file("K.TXT", dos({ZLOG_HEADER, line}));
  distribute("K");
  EXPECT_EQ(read_file_bytes("K.40D"), "\r\n");
}

TEST_F(text2call_test, finds_the_log_under_the_name_as_typed) {
  write_file("lower.txt", dos({ZLOG_HEADER, zlog_line("QA1ABC", "28")}));
  testing::internal::CaptureStdout();
  // The first argument names the band files; the log itself is found through the second.
  text2call("LOWER", "lower");
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(read_file_bytes("LOWER.10D"), "CBA1AQ\r\n");
}

TEST_F(text2call_test, fails_without_a_readable_log) {
  EXPECT_EQ(failure_of("MISSING"), "text2call: Open Error\n");
  // A directory under the log's name exists but cannot be read as a log.
  std::filesystem::create_directory("DIR.TXT");
  EXPECT_EQ(failure_of("DIR"), "text2call: Open Error\n");
  EXPECT_FALSE(exists("DIR.19D"));
}

TEST_F(text2call_test, fails_when_a_band_file_cannot_be_created) {
  write_file("B.TXT", dos({ZLOG_HEADER, zlog_line("QA1ABC", "7")}));
  std::filesystem::create_directory("B.40D");
  EXPECT_EQ(failure_of("B"), "text2call: Open Error\n\n");
  // Files before the failing one stay, empty; later ones are never created.
  EXPECT_EQ(read_file_bytes("B.19D"), "");
  EXPECT_EQ(read_file_bytes("B.80D"), "");
  EXPECT_FALSE(exists("B.20D"));
}
