// The habits of a command-line tool, on the real binary: help and version,
// a log named as a file manager shows it, the reason a log cannot be opened,
// and NO_COLOR.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "support/files.h"
#include "support/process.h"

namespace fs = std::filesystem;
using namespace test_support;

namespace {

const std::string USAGE_BODY =
    "Tarvik version 1.11          dupe sheets for contest logs\n"
    "usage: Tarvik  filename  Num  [m]\n"
    "       filename : without .ext\n"
    "       Num      : stations(>0) a line (default=8)\n"
    "       [m]      : count the same station with different modes\n"
    "\n"
    "       > TARVIK 93acag7 5\n";

std::string zlog_line(const std::string& call, const std::string& mhz) {
  std::string line = "12 20 0301 " + call + " 599100 599110M 110M";
  line.resize(58, ' ');
  return line + std::string(4 - mhz.size(), ' ') + mhz + "  CW 1\r\n";
}

process_result run_tarvik(const temp_dir& dir, const std::vector<std::string>& args,
                          std::vector<std::pair<std::string, std::string>> environment = {}) {
  process_request request;
  request.command = tool_command(TARVIK_BINARY, args);
  request.dir = dir.path();
  request.environment = std::move(environment);
  return run_process(request);
}

}  // namespace

TEST(command_line, prints_help_and_version_and_exits_0) {
  temp_dir dir("tarvik-cli");
  // The binary behind a wrapper is the Windows build.
  const bool windows = test_support::tool_is_wrapped();
  for (const char* word : {"--help", "-h", "/?"}) {
    const process_result r = run_tarvik(dir, {word});
    EXPECT_EQ(r.exit_code, 0) << word;
    // The shape of other tools' help: usage, options, environment, formats,
    // exit statuses and where to read more; no bell.
    EXPECT_TRUE(r.out.starts_with("Usage: tarvik [OPTION]... BASENAME [NUM] [m]\n")) << r.out;
    for (const char* named :
         {"-o, --output-dir DIR", "--utf8", "--dupes", "--html", "--lang LANG", "-h, --help",
          "--version", "NO_COLOR=", "CLICOLOR_FORCE=", ".ZLOX", ".LG8", ".ADI", ".CBR",
          "Exit status", "grouped under\nthe full-width form of its last character"})
      EXPECT_NE(r.out.find(named), std::string::npos) << named;
    // The full documentation as the package ships it: the manual page, or behind
    // a wrapper (Windows under Wine) the texts of the zip.
    EXPECT_NE(r.out.find(windows ? "\nFull documentation: README.txt and the docs folder beside "
                                   "tarvik.exe\n"
                                 : "\nFull documentation: man tarvik\n"),
              std::string::npos)
        << r.out;
    for (const char* named : {"--check LOG...", "--window MIN", "CHECK.CSV", "OWNCALL.CHK"})
      EXPECT_NE(r.out.find(named), std::string::npos) << named;
    EXPECT_EQ(r.out.find('\a'), std::string::npos);
  }
  // Options may stand anywhere: help among the words of a run is still help.
  EXPECT_EQ(run_tarvik(dir, {"allja1", "--help"}).out, run_tarvik(dir, {"--help"}).out);
  const process_result version = run_tarvik(dir, {"--version"});
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_TRUE(version.out.starts_with("Tarvik version 1.11\nCopyright (C) 2026 ")) << version.out;
  EXPECT_NE(version.out.find(windows ? "\nLicense MIT: see LICENSE.txt beside tarvik.exe.\n"
                                     : "\nLicense MIT: see /usr/share/doc/tarvik/copyright, or "
                                       "LICENSE in the source.\n"),
            std::string::npos)
      << version.out;
  // No words at all is still a malformed line: the bell, the usage, status 1.
  const process_result none = run_tarvik(dir, {});
  EXPECT_EQ(none.exit_code, 1);
  EXPECT_EQ(none.out, "\a" + USAGE_BODY);
  EXPECT_TRUE(read_tree(dir.path()).empty());
}

TEST(command_line, refuses_an_output_folder_it_cannot_use_before_writing_anything) {
  const std::string log = "header\r\n" + zlog_line("QA1ABC", "14");
  for (const char* folder : {"nowhere", "Z.TXT", "Z.TXT/inside"}) {
    temp_dir dir("tarvik-cli");
    write_file(dir.path() / "Z.TXT", log);
    const process_result r = run_tarvik(dir, {"z", "--output-dir", folder});
    EXPECT_EQ(r.exit_code, 1) << folder;
    EXPECT_EQ(r.out, "") << folder;
    EXPECT_TRUE(r.err.starts_with(std::string("tarvik: cannot write into ") + folder + ": "))
        << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(read_tree(dir.path()), (tree{{"Z.TXT", {entry_kind::file, log}}})) << folder;
  }
}

TEST(command_line, puts_the_band_files_into_the_folder_asked_for) {
  const std::string log = "header\r\n" + zlog_line("QA1ABC", "14");
  temp_dir dir("tarvik-cli");
  fs::create_directories(dir.path() / "logs");
  fs::create_directories(dir.path() / "sheets");
  write_file(dir.path() / "logs" / "Z.TXT", log);
  const process_result r = run_tarvik(dir, {"logs/z", "-o", "sheets", "4"});
  EXPECT_EQ(r.exit_code, 0) << r.out;
  const tree files = read_tree(dir.path());
  ASSERT_EQ(files.size(), 4u);  // two folders, the log and one sheet
  EXPECT_EQ(files.at("logs/Z.TXT").bytes, log);
  EXPECT_NE(files.at("sheets/Z.20D").bytes.find(" QA1ABC"), std::string::npos);
}

TEST(command_line, leaves_a_page_of_the_sheets_beside_them_with_html) {
  const std::string log = "header\r\n" + zlog_line("QA1ABC", "14") + zlog_line("QB2<&>", "7") +
                          zlog_line("QC3DEF", "14") + zlog_line("QA1ABC", "14");
  const std::vector<std::pair<std::string, std::string>> epoch = {
      {"SOURCE_DATE_EPOCH", "1766188800"}};
  temp_dir plain("tarvik-cli");
  write_file(plain.path() / "Z.TXT", log);
  ASSERT_EQ(run_tarvik(plain, {"z", "4"}).exit_code, 0);
  temp_dir dir("tarvik-cli");
  write_file(dir.path() / "Z.TXT", log);
  const process_result r = run_tarvik(dir, {"z", "--html", "4", "--dupes"}, epoch);
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  // The sheets are the same bytes as without the page, which is one file more.
  tree files = read_tree(dir.path());
  ASSERT_EQ(files.count("Z.HTML"), 1u);
  const std::string page = files.at("Z.HTML").bytes;
  files.erase("Z.HTML");
  EXPECT_EQ(files, read_tree(plain.path()));
  EXPECT_TRUE(page.starts_with("<!DOCTYPE html>")) << page.substr(0, 40);
  EXPECT_NE(page.find("2025-12-20"), std::string::npos);
  // A call is text: its markup bytes escaped, never markup of the page.
  EXPECT_NE(page.find("QB2&lt;&amp;&gt;"), std::string::npos);
  EXPECT_EQ(page.find("QB2<&>"), std::string::npos);
  // The bands in band order, each station in its own band's part, and the
  // duplicate named as on the console.
  const std::size_t band7 = page.find("<h2>7MHz ");
  const std::size_t band14 = page.find("<h2>14MHz ");
  ASSERT_NE(band7, std::string::npos) << page;
  ASSERT_NE(band14, std::string::npos);
  EXPECT_LT(band7, band14);
  EXPECT_GT(page.find("QB2&lt;"), band7);
  EXPECT_LT(page.find("QB2&lt;"), band14);
  EXPECT_GT(page.find("QA1ABC"), band14);
  EXPECT_GT(page.find("QC3DEF"), band14);
  EXPECT_NE(page.find("Z.TXT:5: QA1ABC on 14MHz worked before at line 2"), std::string::npos);
  // The same log, the same date: the same bytes.
  ASSERT_EQ(run_tarvik(dir, {"--html", "z", "4", "--dupes"}, epoch).exit_code, 0);
  EXPECT_EQ(read_file(dir.path() / "Z.HTML"), page);
}

TEST(command_line, writes_the_page_in_the_language_asked_for_or_the_user_s) {
  const std::string log = "header\r\n" + zlog_line("QA1ABC", "14");
  struct row {
    const char* lc_all;
    const char* lc_messages;
    const char* lang;
    std::vector<std::string> words;
    const char* html_lang;
  };
  const row rows[] = {
      {"", "", "ja_JP.UTF-8", {"z", "--html"}, "ja"},
      {"", "ja_JP.eucJP", "en_US.UTF-8", {"z", "--html"}, "ja"},
      // LC_ALL stands above the others, an empty one for none.
      {"C", "ja_JP", "ja_JP", {"z", "--html"}, "en"},
      {"ja", "", "", {"z", "--html"}, "ja"},
      {"", "", "", {"z", "--html"}, "en"},
      // Asked for, the locale says nothing.
      {"ja_JP.UTF-8", "", "", {"--lang", "en", "z", "--html"}, "en"},
      {"C", "", "", {"z", "--html", "--lang=ja"}, "ja"},
  };
  for (const row& r : rows) {
    // Windows takes the user's language from its own settings, not from these.
    const bool asked = std::find(r.words.begin(), r.words.end(), "--lang") != r.words.end() ||
                       std::find(r.words.begin(), r.words.end(), "--lang=ja") != r.words.end();
    if (tool_is_wrapped() && !asked) continue;
    temp_dir dir("tarvik-cli");
    write_file(dir.path() / "Z.TXT", log);
    const process_result result = run_tarvik(
        dir, r.words, {{"LC_ALL", r.lc_all}, {"LC_MESSAGES", r.lc_messages}, {"LANG", r.lang}});
    ASSERT_EQ(result.exit_code, 0) << result.out << result.err;
    const std::string page = read_file(dir.path() / "Z.HTML");
    EXPECT_NE(page.find(std::string("<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"") +
                        r.html_lang + "\">"),
              std::string::npos)
        << r.lc_all << "/" << r.lc_messages << "/" << r.lang;
    // The report stays as it is in every language.
    EXPECT_EQ(result.out, run_tarvik(dir, {"z"}).out);
  }
}

TEST(command_line, names_whose_log_it_is_on_the_page_where_the_log_does) {
  temp_dir dir("tarvik-cli");
  write_file(dir.path() / "C.LOG",
             "START-OF-LOG: 3.0\r\nCALLSIGN: JA9XYZ\r\nCONTEST: ALL-JA1\r\n"
             "QSO:  7012 CW 2017-06-04 0900 JA9XYZ        599 10M    JA1AAA        599 20M\r\n");
  const process_result r = run_tarvik(dir, {"c", "--html", "--lang=en"});
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  const std::string page = read_file(dir.path() / "C.HTML");
  EXPECT_NE(page.find("<dt>Call</dt><dd>JA9XYZ</dd>\n<dt>Contest</dt><dd>ALL-JA1</dd>"),
            std::string::npos);
  EXPECT_NE(page.find("@top-left { content: \"JA9XYZ \\B7  ALL-JA1 \\B7  C.LOG \\B7  7MHz\";"),
            std::string::npos);
}

TEST(command_line, finds_a_log_named_with_its_extension_or_in_another_case) {
  const std::string log = "header\r\n" + zlog_line("QA1ABC", "14");
  struct row {
    const char* file;
    const char* word;
  };
  for (const row& r : {row{"mylog.txt", "mylog.txt"}, row{"MyLog.TXT", "mylog"}}) {
    temp_dir dir("tarvik-cli");
    write_file(dir.path() / r.file, log);
    const process_result result = run_tarvik(dir, {r.word});
    EXPECT_EQ(result.exit_code, 0) << r.file << result.out;
    const tree files = read_tree(dir.path());
    EXPECT_EQ(files.size(), 2u) << r.file;
    EXPECT_NE(read_file(dir.path() / "MYLOG.20D").find("QA1ABC"), std::string::npos) << r.file;
  }
}

// A log dropped on the program in a file manager comes as its full path, in the
// platform's form, blanks and all; the band files go beside it.
TEST(command_line, takes_a_dropped_log_by_its_full_path) {
  temp_dir dir("tarvik-cli");
  const std::filesystem::path folder = dir.path() / "FIELD DAY";
  std::filesystem::create_directory(folder);
  write_file(folder / "FIELDDAY.TXT", "header\r\n" + zlog_line("QA1ABC", "14"));
  std::string full = (folder / "FIELDDAY").string();
  // Behind the wrapper the program is Windows under Wine, whose drive Z: is this root.
  if (tool_is_wrapped()) {
    full = "Z:" + full;
    std::replace(full.begin(), full.end(), '/', '\\');
  }
  const process_result r = run_tarvik(dir, {full + ".TXT"}, {{"NO_COLOR", "1"}});
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("[ 14MHz] : " + full + ".20D,      1  QSO(s)*\n"), std::string::npos)
      << r.out;
  std::vector<std::string> names;
  for (const auto& [name, entry] : read_tree(dir.path())) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"FIELD DAY", "FIELD DAY/FIELDDAY.20D",
                                             "FIELD DAY/FIELDDAY.TXT"}));
  EXPECT_NE(read_file(folder / "FIELDDAY.20D").find("QA1ABC"), std::string::npos);
}

const std::string MYLOG_NAMES_TRIED =
    "tarvik: names tried: MYLOG.TXT, mylog.TXT, mylog.txt, then MYLOG and mylog with .ALL, .ADI, "
    ".ADIF, .LOG, .CBR, .ZLOX, .ZLO or .LG8 in upper or lower case, then mylog, then each of "
    "these in any other case\n";

TEST(command_line, names_the_missing_log_and_the_reason_on_standard_error) {
  temp_dir dir("tarvik-cli");
  const process_result r = run_tarvik(dir, {"mylog"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_TRUE(r.out.ends_with("text2call: Open Error\n")) << r.out;
  // The word typed, the first name tried and its reason in the system's own
  // words, then every name tried.
  const std::string start = "tarvik: cannot open the log mylog: MYLOG.TXT: ";
  EXPECT_TRUE(r.err.starts_with(start)) << r.err;
  EXPECT_TRUE(r.err.ends_with("\n" + MYLOG_NAMES_TRIED)) << r.err;
  EXPECT_GT(r.err.size(), start.size() + MYLOG_NAMES_TRIED.size() + 2) << r.err;
  if (!tool_is_wrapped()) {
    EXPECT_EQ(r.err, start + "No such file or directory\n" + MYLOG_NAMES_TRIED);
  }
}

TEST(command_line, leaves_colour_out_with_no_color) {
  temp_dir dir("tarvik-cli");
  write_file(dir.path() / "Z.TXT", "header\r\n" + zlog_line("QA1ABC", "14"));
  const process_result plain = run_tarvik(dir, {"Z"}, {{"NO_COLOR", "1"}});
  EXPECT_EQ(plain.exit_code, 0);
  EXPECT_EQ(plain.out.find('\x1b'), std::string::npos) << plain.out;
  EXPECT_NE(plain.out.find("[ 14MHz] : Z.20D,      1  QSO(s)*\n"), std::string::npos);
  EXPECT_NE(plain.out.find("\t\t\tTOTAL =     1  QSOs\n"), std::string::npos);
  // Set but empty is not set.
  const process_result coloured = run_tarvik(dir, {"Z"}, {{"NO_COLOR", ""}});
  EXPECT_NE(coloured.out.find("\x1b[31m*\x1b[m"), std::string::npos);
}

// On one terminal both streams interleave as written: the summary must come
// after the report it sums up, and a failure's reason after the report's own
// last line.
TEST(command_line, says_its_summary_after_the_report_on_one_stream) {
  if (tool_is_wrapped())
    GTEST_SKIP() << "a shell of this host cannot join another platform's streams";
  temp_dir dir("tarvik-cli");
  write_file(dir.path() / "Z.TXT", "header\r\n" + zlog_line("QA1ABC", "14"));
  const auto joined = [&](const std::string& word) {
    process_request request;
    request.command = {"/bin/sh", "-c", "exec \"$0\" \"$1\" 2>&1", TARVIK_BINARY, word};
    request.dir = dir.path();
    request.environment = {{"NO_COLOR", "1"}};
    return run_process(request).out;
  };
  const std::string run = joined("Z");
  EXPECT_TRUE(
      run.ends_with("normal termination...\n"
                    "tarvik: 1 QSO read, 1 station on the sheets, 0 duplicates removed\n"))
      << run;
  const std::string missing = joined("mylog");
  EXPECT_TRUE(missing.ends_with(
      "text2call: Open Error\n"
      "tarvik: cannot open the log mylog: MYLOG.TXT: No such file or directory\n" +
      MYLOG_NAMES_TRIED))
      << missing;
}

// Escapes go only where they show: a terminal, or wherever CLICOLOR_FORCE
// asks for them; NO_COLOR and a dumb terminal refuse them everywhere.
TEST(command_line, colours_the_report_only_where_it_shows) {
  if (tool_is_wrapped()) GTEST_SKIP() << "another platform's console is not this host's";
  temp_dir dir("tarvik-cli");
  write_file(dir.path() / "Z.TXT", "header\r\n" + zlog_line("QA1ABC", "14"));
  const std::string plain_bar = "[ 14MHz] : Z.20D,      1  QSO(s)*\n";
  const std::string colour_bar = "[ 14MHz] : Z.20D,      1  QSO(s)\x1b[31m*\x1b[m\n";
  struct row {
    std::vector<std::pair<std::string, std::string>> environment;
    bool colour;
  };
  const row rows[] = {
      {{{"CLICOLOR_FORCE", "0"}, {"TERM", "xterm"}}, false},  // a pipe
      {{{"CLICOLOR_FORCE", "1"}, {"TERM", "xterm"}}, true},
      {{{"CLICOLOR_FORCE", "1"}, {"TERM", "dumb"}}, false},
      {{{"CLICOLOR_FORCE", "1"}, {"NO_COLOR", "1"}}, false},
  };
  for (const row& r : rows) {
    const process_result got = run_tarvik(dir, {"Z"}, r.environment);
    EXPECT_EQ(got.exit_code, 0);
    EXPECT_NE(got.out.find(r.colour ? colour_bar : plain_bar), std::string::npos) << got.out;
    // The bell and the progress line stay as they are.
    EXPECT_NE(got.out.find("now distributing.  Wait...\r"), std::string::npos);
    EXPECT_NE(got.out.find("\anormal termination...\n"), std::string::npos);
  }
  // On a terminal of its own (script(1) gives it one), the escapes are there.
  if (!std::filesystem::exists("/usr/bin/script")) GTEST_SKIP() << "no script(1) here";
  process_request request;
  request.command = {"/usr/bin/script", "-q", "-e", "-c", std::string(TARVIK_BINARY) + " Z",
                     "/dev/null"};
  request.dir = dir.path();
  request.environment = {{"CLICOLOR_FORCE", "0"}, {"TERM", "xterm"}};
  const process_result terminal = run_process(request);
  EXPECT_EQ(terminal.exit_code, 0) << terminal.err;
  // A terminal turns each line feed into CR LF.
  EXPECT_NE(terminal.out.find("QSO(s)\x1b[31m*\x1b[m\r\n"), std::string::npos) << terminal.out;
}
