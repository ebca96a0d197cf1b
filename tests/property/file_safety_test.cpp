// Runs that meet hostile or unlucky surroundings: links and FIFOs at band-file
// names, another run on the same log, a log that cannot be read to its end,
// too little memory, a file-size limit, a full standard output. Whatever
// happens, the log and every file outside the band-file names keep their
// bytes, and a failure says so.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <thread>

#include "support/files.h"
#include "support/process.h"

namespace fs = std::filesystem;
using namespace test_support;

namespace {

// Compared byte for byte at the start of standard output, so the run of spaces and the length of
// the rule count as much as the words.
const std::string BANNER =
    "Tarvik version 1.11               dupe sheets for contest logs\n"
    "=============================================================\n";
// Follows the banner once the log's type is known. Its presence or absence in an expected output
// therefore tells how far a refused run got.
const std::string RECOGNIZED = "Recognized this logfile as one of the zLog-types.\n";

// Fixed columns: the line is padded to 58 bytes and the band is right-aligned in the next four, so
// "7" becomes three spaces and a 7. With the CRLF each line is 70 bytes. A call of more than 27
// characters would be cut into by the resize, and a band of more than four would make the unsigned
// subtraction wrap around to a huge string length.
std::string zlog_line(const std::string& call, const std::string& mhz) {
  std::string line = "12 20 0301 " + call + " 599100 599110M 110M";
  line.resize(58, ' ');
  return line + std::string(4 - mhz.size(), ' ') + mhz + "  CW 1\r\n";
}

// QSOs on 1.9 MHz and 7 MHz only.
const std::string LOG = "header\r\n" + zlog_line("QA1ABC", "1.9") + zlog_line("QB2DEF", "7");

// The request comes in by value so that a caller can preset limits or environment. The command and
// the folder are always overwritten here, so presetting those has no effect.
process_result run_tarvik(const fs::path& dir, std::vector<std::string> args = {"Z"},
                          process_request request = {}) {
  request.command = tool_command(TARVIK_BINARY, args);
  request.dir = dir;
  return run_process(request);
}

// Links and FIFOs made here look like ordinary files to a program of another
// platform run behind a wrapper, and its own memory and file-size limits are
// not the host's.
constexpr const char* POSIX_ONLY =
    "the host's links, FIFOs and limits mean nothing behind a wrapper";

// Set up in the folder the band files go into, beside the log or not.
struct attack {
  // Added to each failure message, since one loop runs the whole table and a bare mismatch would
  // not say which set-up caused it.
  const char* what;
  std::function<void(const fs::path& dir, const fs::path& log, const fs::path& outside)> set_up;
};

}  // namespace

TEST(file_safety, refuses_band_file_names_that_are_not_its_own_regular_files) {
  if (tool_is_wrapped()) GTEST_SKIP() << POSIX_ONLY;
  const attack attacks[] = {
      {"symbolic link to the log", [](const fs::path& d, const fs::path& log,
                                      const fs::path&) { fs::create_symlink(log, d / "Z.19D"); }},
      {"hard link of the log", [](const fs::path& d, const fs::path& log,
                                  const fs::path&) { fs::create_hard_link(log, d / "Z.80D"); }},
      {"link to a file outside, on a band with QSOs",
       [](const fs::path& d, const fs::path&, const fs::path& o) {
         fs::create_symlink(o / "file", d / "Z.40D");
       }},
      {"link to a file outside, on a band without QSOs",
       [](const fs::path& d, const fs::path&, const fs::path& o) {
         fs::create_symlink(o / "file", d / "Z.20D");
       }},
      {"dangling link", [](const fs::path& d, const fs::path&,
                           const fs::path& o) { fs::create_symlink(o / "new", d / "Z.19D"); }},
      {"FIFO", [](const fs::path& d, const fs::path&,
                  const fs::path&) { ASSERT_EQ(mkfifo((d / "Z.15D").c_str(), 0644), 0); }},
  };
  // The same rules hold beside the log and in a folder of -o.
  for (const bool elsewhere : {false, true}) {
    for (const attack& a : attacks) {
      temp_dir dir("tarvik-safety");
      temp_dir outside("tarvik-outside");
      const fs::path log = dir.path() / "Z.TXT";
      const fs::path bands = elsewhere ? dir.path() / "out" : dir.path();
      write_file(log, LOG);
      fs::create_directories(bands);
      write_file(outside.path() / "file", "someone else's\n");
      a.set_up(bands, log, outside.path());
      const tree outside_before = read_tree(outside.path());
      const tree bands_before = read_tree(bands);

      const process_result r =
          run_tarvik(dir.path(), elsewhere ? std::vector<std::string>{"Z", "-o", "out"}
                                           : std::vector<std::string>{"Z"});
      EXPECT_EQ(r.exit_code, 1) << a.what << elsewhere;
      EXPECT_EQ(r.out, BANNER + RECOGNIZED + "text2call: Open Error\n\n") << a.what << elsewhere;
      EXPECT_EQ(read_file(log), LOG) << a.what << elsewhere;
      EXPECT_EQ(read_tree(outside.path()), outside_before) << a.what << elsewhere;
      // Nothing made, nothing left behind.
      EXPECT_EQ(read_tree(bands), bands_before) << a.what << elsewhere;
    }
  }
}

TEST(file_safety, lets_a_run_into_a_folder_another_run_writes_wait_for_it) {
  // Two logs of one name in two folders, their band files into a third.
  std::string logs[2] = {"header\r\n", "header\r\n"};
  const char* const bands[] = {"1.9", "3.5", "7", "14", "21", "28"};
  for (int i = 0; i < 30000; ++i) {
    logs[0] += zlog_line("QA" + std::to_string(i % 4000), bands[i % 6]);
    logs[1] += zlog_line("QB" + std::to_string(i % 3000), bands[(i + 1) % 6]);
  }
  tree alone[2];
  for (int k = 0; k < 2; ++k) {
    temp_dir clean("tarvik-clean");
    fs::create_directories(clean.path() / "log");
    write_file(clean.path() / "log" / "Z.TXT", logs[k]);
    fs::create_directories(clean.path() / "out");
    ASSERT_EQ(run_tarvik(clean.path(), {"log/Z", "-o", "out"}).exit_code, 0);
    alone[k] = read_tree(clean.path() / "out");
  }
  for (int round = 0; round < 16; ++round) {
    temp_dir shared("tarvik-shared");
    fs::create_directories(shared.path() / "a");
    fs::create_directories(shared.path() / "b");
    write_file(shared.path() / "a" / "Z.TXT", logs[0]);
    write_file(shared.path() / "b" / "Z.TXT", logs[1]);
    fs::create_directories(shared.path() / "out");
    process_result first, second;
    std::thread other([&] { first = run_tarvik(shared.path(), {"a/Z", "-o", "out"}); });
    second = run_tarvik(shared.path(), {"b/Z", "-o", "out"});
    other.join();
    EXPECT_EQ(first.exit_code, 0) << round;
    EXPECT_EQ(second.exit_code, 0) << round;
    // Whichever ran last left its own sheets, whole; never a mixture.
    const tree left = read_tree(shared.path() / "out");
    EXPECT_TRUE(left == alone[0] || left == alone[1]) << round;
  }
}

// The sheets are finished by the time the page is refused: the output still carries the line of
// the last band, 5.6GHz, and only then the write error. The status must be 1 all the same.
TEST(file_safety, writes_the_page_only_as_a_new_file_of_its_own) {
  if (tool_is_wrapped()) GTEST_SKIP() << POSIX_ONLY;
  const attack attacks[] = {
      {"symbolic link to a file outside",
       [](const fs::path& d, const fs::path&, const fs::path& o) {
         fs::create_symlink(o / "file", d / "Z.HTML");
       }},
      {"symbolic link to the log", [](const fs::path& d, const fs::path& log,
                                      const fs::path&) { fs::create_symlink(log, d / "Z.HTML"); }},
      {"a directory", [](const fs::path& d, const fs::path&,
                         const fs::path&) { fs::create_directory(d / "Z.HTML"); }},
  };
  for (const attack& a : attacks) {
    temp_dir dir("tarvik-safety");
    temp_dir outside("tarvik-outside");
    const fs::path log = dir.path() / "Z.TXT";
    write_file(log, LOG);
    write_file(outside.path() / "file", "someone else's\n");
    a.set_up(dir.path(), log, outside.path());
    const tree outside_before = read_tree(outside.path());
    const process_result r = run_tarvik(dir.path(), {"Z", "--html"});
    EXPECT_EQ(r.exit_code, 1) << a.what;
    EXPECT_TRUE(r.out.ends_with("[5.6GHz] : Z.56D,      0  QSO\nsort: Write Error\n"))
        << a.what << r.out;
    EXPECT_TRUE(r.err.starts_with("tarvik: cannot create Z.HTML: ")) << a.what << r.err;
    EXPECT_EQ(read_file(log), LOG) << a.what;
    EXPECT_EQ(read_tree(outside.path()), outside_before) << a.what;
  }
}

TEST(file_safety, takes_no_fifo_for_a_log) {
  if (tool_is_wrapped()) GTEST_SKIP() << POSIX_ONLY;
  temp_dir dir("tarvik-safety");
  ASSERT_EQ(mkfifo((dir.path() / "Z.TXT").c_str(), 0644), 0);
  const process_result r = run_tarvik(dir.path());
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, BANNER + "text2call: Open Error\n");
  EXPECT_TRUE(
      r.err.starts_with("tarvik: cannot open the log Z: Z.TXT: Not a regular file\n"
                        "tarvik: names tried: Z.TXT, "))
      << r.err;
}

// Both runs write the same sheets from the same log, so the files alone could hide a clash. Each
// run's console output must also equal that of a run alone, which rules out a notice about waiting
// on standard output.
TEST(file_safety, lets_a_second_run_on_the_same_log_wait_for_the_first) {
  std::string log = "header\r\n";
  const char* const bands[] = {"1.9", "3.5", "7", "14", "21", "28"};
  for (int i = 0; i < 30000; ++i) log += zlog_line("QA" + std::to_string(i % 4000), bands[i % 6]);
  temp_dir clean("tarvik-clean");
  write_file(clean.path() / "Z.TXT", log);
  const process_result alone = run_tarvik(clean.path());
  ASSERT_EQ(alone.exit_code, 0);
  const tree expected = read_tree(clean.path());

  for (int round = 0; round < 8; ++round) {
    temp_dir shared("tarvik-shared");
    write_file(shared.path() / "Z.TXT", log);
    process_result first, second;
    std::thread other([&] { first = run_tarvik(shared.path()); });
    second = run_tarvik(shared.path());
    other.join();
    EXPECT_EQ(first.out, alone.out) << round;
    EXPECT_EQ(second.out, alone.out) << round;
    EXPECT_EQ(read_tree(shared.path()), expected) << round;
  }
}

#if !defined(TARVIK_SANITIZED)
namespace {

// A zLog-type log of `qsos` QSOs, in turn on every band.
std::string twelve_band_log(int qsos) {
  // Since 9000 is a multiple of 12, a call always returns on the same band: 9000 stations, 750 a
  // band, however many more lines follow. At 70 bytes a line, 40000 QSOs make about 2.8 MB and
  // 120000 about 8.4 MB.
  std::string log = "header\r\n";
  const char* const bands[] = {"1.9", "3.5", "7",   "14",   "21",   "28",
                               "50",  "144", "430", "1200", "2400", "5600"};
  for (int i = 0; i < qsos; ++i) log += zlog_line("QA" + std::to_string(i % 9000), bands[i % 12]);
  return log;
}

}  // namespace

TEST(file_safety, ends_with_its_message_when_memory_runs_out) {
  if (tool_is_wrapped()) GTEST_SKIP() << POSIX_ONLY;
  const std::string log = twelve_band_log(120000);
  temp_dir dir("tarvik-memory");
  write_file(dir.path() / "Z.TXT", log);
  int failed = 0;
  for (std::uint64_t kib = 1600; kib <= 6000; kib += 400) {
    process_request request;
    request.address_space_limit = kib * 1024;
    // Below about 1.6 MiB, more as the program grows, the binary cannot even
    // be loaded, or its C library gives up before the program starts (with a
    // signal or status 127): such a limit tests nothing.
    const process_result loaded = run_tarvik(dir.path(), {"--version"}, request);
    if (loaded.signal != 0 || loaded.exit_code != 0) continue;
    // The sheets of the last run that did its job, or none.
    const tree before = read_tree(dir.path());
    const process_result r = run_tarvik(dir.path(), {"Z", "m"}, request);
    EXPECT_EQ(r.signal, 0) << kib << " KiB: " << r.err;
    if (r.exit_code == 0) {
      EXPECT_NE(r.out.find("normal termination"), std::string::npos) << kib;
    } else {
      ++failed;
      EXPECT_EQ(r.exit_code, 1) << kib;
      EXPECT_TRUE(read_tree(dir.path()) == before) << kib << " KiB: files changed";
      const bool message = r.out.ends_with("Not enough memory\n") ||
                           r.err.find("Not enough memory") != std::string::npos;
      EXPECT_TRUE(message) << kib << " KiB: " << r.out << r.err;
    }
    EXPECT_EQ(read_file(dir.path() / "Z.TXT"), log);
  }
  EXPECT_GT(failed, 0) << "no limit was low enough to test anything";
}

TEST(file_safety, reads_a_line_of_tens_of_megabytes_in_little_memory) {
  if (tool_is_wrapped()) GTEST_SKIP() << POSIX_ONLY;
  temp_dir dir("tarvik-long-line");
  std::string log = "header\r\n" + zlog_line("QA1ABC", "7");
  log += "x 2 3 QB2DEF ";
  // 40 MiB in a single line against an address space of 16 MiB: the line cannot be held whole. It
  // has filler where the band would stand, so the sheet must count two stations, those before and
  // after it, and leave out QB2DEF.
  log.append(40u << 20, 'y');
  log += "\r\n" + zlog_line("QC3GHI", "7");
  write_file(dir.path() / "Z.TXT", log);
  // Gives back the test's own copy of the log, which is no longer needed once the file is written.
  log.clear();
  log.shrink_to_fit();
  process_request request;
  request.address_space_limit = 16u << 20;
  const process_result r = run_tarvik(dir.path(), {"Z"}, request);
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  const std::string sheet = read_file(dir.path() / "Z.40D");
  EXPECT_NE(sheet.find(" QA1ABC "), std::string::npos) << sheet;
  EXPECT_NE(sheet.find(" QC3GHI "), std::string::npos) << sheet;
  EXPECT_NE(sheet.find("Stations  =     2"), std::string::npos) << sheet;
}
#endif

TEST(file_safety, reports_a_file_size_limit_as_a_write_error_and_keeps_the_sheets_before) {
  if (tool_is_wrapped()) GTEST_SKIP() << POSIX_ONLY;
  temp_dir dir("tarvik-fsize");
  // The sheets of a run before, on bands the failing run writes and on one it
  // leaves empty, and its page.
  write_file(dir.path() / "Z.TXT", LOG);
  ASSERT_EQ(run_tarvik(dir.path(), {"Z", "--html"}).exit_code, 0);
  tree before = read_tree(dir.path());
  ASSERT_EQ(before.size(), 4u);
  std::string log = "header\r\n";
  for (int i = 0; i < 3000; ++i) log += zlog_line("QA" + std::to_string(i), "7");
  log += zlog_line("QC3GHI", "14");
  write_file(dir.path() / "Z.TXT", log);
  before["Z.TXT"].bytes = log;
  struct row {
    std::uint64_t limit;
    const char* out_end;
    const char* err;
  };
  const row rows[] = {
      // The keys of a band are never written, so a limit far below the 7 MHz
      // keys (3000 of three to six bytes) is first met by the 7 MHz sheet, of
      // some ten bytes a station, as is one just above them (with CR LF,
      // 22890 bytes).
      {4096, "[  7MHz] : Z.40Dsort: Write Error\n", "tarvik: cannot write Z.40D: File too large\n"},
      {24000, "[  7MHz] : Z.40Dsort: Write Error\n",
       "tarvik: cannot write Z.40D: File too large\n"},
  };
  for (const row& r : rows) {
    process_request request;
    request.file_size_limit = r.limit;
    request.default_file_size_signal = true;
    const process_result result = run_tarvik(dir.path(), {"Z", "--html"}, request);
    EXPECT_EQ(result.signal, 0) << r.limit;
    EXPECT_EQ(result.exit_code, 1) << r.limit;
    EXPECT_TRUE(result.out.ends_with(r.out_end)) << r.limit << ": " << result.out;
    EXPECT_EQ(result.err, r.err) << r.limit;
    EXPECT_TRUE(read_tree(dir.path()) == before) << r.limit;
  }
}

TEST(file_safety, fails_when_standard_output_cannot_be_written) {
  temp_dir dir("tarvik-full");
  write_file(dir.path() / "Z.TXT", LOG);
  process_request request;
  std::string command;
  // The redirection needs a shell, so the words are joined into one command line. The single
  // quotes keep spaces in a path together; a path that itself holds a single quote would break the
  // command.
  for (const std::string& word : tool_command(TARVIK_BINARY, {"Z"})) command += "'" + word + "' ";
  // Every write to /dev/full fails as on a full disk. With standard output lost, the reason can
  // only be looked for on standard error.
  request.command = {"/bin/sh", "-c", "exec " + command + ">/dev/full"};
  request.dir = dir.path();
  const process_result r = run_process(request);
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.err.find("standard output"), std::string::npos) << r.err;
}
