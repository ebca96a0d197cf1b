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

const std::string BANNER =
    "Tarvik version 1.11               dupe sheets for contest logs\n"
    "=============================================================\n";
const std::string RECOGNIZED = "Recognized this logfile as one of the zLog-types.\n";

std::string zlog_line(const std::string& call, const std::string& mhz) {
  std::string line = "12 20 0301 " + call + " 599100 599110M 110M";
  line.resize(58, ' ');
  return line + std::string(4 - mhz.size(), ' ') + mhz + "  CW 1\r\n";
}

// QSOs on 1.9 MHz and 7 MHz only.
const std::string LOG = "header\r\n" + zlog_line("QA1ABC", "1.9") + zlog_line("QB2DEF", "7");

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

      const process_result r =
          run_tarvik(dir.path(), elsewhere ? std::vector<std::string>{"Z", "-o", "out"}
                                           : std::vector<std::string>{"Z"});
      EXPECT_EQ(r.exit_code, 1) << a.what << elsewhere;
      EXPECT_EQ(r.out, BANNER + RECOGNIZED + "text2call: Open Error\n\n") << a.what << elsewhere;
      EXPECT_EQ(read_file(log), LOG) << a.what << elsewhere;
      EXPECT_EQ(read_tree(outside.path()), outside_before) << a.what << elsewhere;
    }
  }
}

TEST(file_safety, lets_a_run_into_a_folder_another_run_writes_wait_for_it) {
  if (tool_is_wrapped()) GTEST_SKIP() << "a folder takes no lock on Windows";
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
}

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

// A zLog-type log of `qsos` QSOs, in turn on every band, large enough at
// 40000 to be read in parts on helpers.
std::string twelve_band_log(int qsos) {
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
    // be loaded: such a limit tests nothing.
    if (run_tarvik(dir.path(), {"--version"}, request).signal != 0) continue;
    const process_result r = run_tarvik(dir.path(), {"Z", "m"}, request);
    EXPECT_EQ(r.signal, 0) << kib << " KiB: " << r.err;
    if (r.exit_code == 0) {
      EXPECT_NE(r.out.find("normal termination"), std::string::npos) << kib;
    } else {
      ++failed;
      EXPECT_EQ(r.exit_code, 1) << kib;
      const bool message = r.out.ends_with("Not enough memory\n") ||
                           r.err.find("Not enough memory") != std::string::npos;
      EXPECT_TRUE(message) << kib << " KiB: " << r.out << r.err;
    }
    EXPECT_EQ(read_file(dir.path() / "Z.TXT"), log);
  }
  EXPECT_GT(failed, 0) << "no limit was low enough to test anything";
}

// Helper threads must cost no memory that a run alone would have needed: under
// every address-space limit at which one thread does the job, six do it too,
// and leave the same files.
TEST(file_safety, threads_need_no_memory_a_run_alone_would_not) {
  if (tool_is_wrapped()) GTEST_SKIP() << POSIX_ONLY;
  const std::string log = twelve_band_log(40000);
  temp_dir dir("tarvik-memory-threads");
  const auto run_with = [&](const char* threads, std::uint64_t kib) {
    const fs::path run = dir.path() / threads;
    fs::remove_all(run);
    fs::create_directory(run);
    write_file(run / "Z.TXT", log);
    process_request request;
    request.address_space_limit = kib * 1024;
    request.environment = {{"TARVIK_THREADS", threads}};
    const process_result r = run_tarvik(run, {"Z", "m"}, request);
    return std::make_pair(r, read_tree(run));
  };
  int succeeded = 0;
  // Finely where a run starts to fit, then up to where threads used to fail.
  for (std::uint64_t kib = 3072; kib <= 64 * 1024; kib += kib < 8 * 1024    ? 256
                                                          : kib < 16 * 1024 ? 1024
                                                                            : 4096) {
    const auto [alone, alone_files] = run_with("1", kib);
    if (alone.exit_code != 0) continue;
    ++succeeded;
    const auto [threaded, threaded_files] = run_with("6", kib);
    EXPECT_EQ(threaded.exit_code, 0) << kib << " KiB: " << threaded.out << threaded.err;
    EXPECT_EQ(threaded.out, alone.out) << kib << " KiB";
    EXPECT_TRUE(threaded_files == alone_files) << kib << " KiB";
  }
  EXPECT_GT(succeeded, 0) << "no limit was high enough for a run alone";
}

TEST(file_safety, reads_a_line_of_tens_of_megabytes_in_little_memory) {
  if (tool_is_wrapped()) GTEST_SKIP() << POSIX_ONLY;
  temp_dir dir("tarvik-long-line");
  std::string log = "header\r\n" + zlog_line("QA1ABC", "7");
  log += "x 2 3 QB2DEF ";
  log.append(40u << 20, 'y');
  log += "\r\n" + zlog_line("QC3GHI", "7");
  write_file(dir.path() / "Z.TXT", log);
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

TEST(file_safety, reports_a_file_size_limit_as_a_write_error) {
  if (tool_is_wrapped()) GTEST_SKIP() << POSIX_ONLY;
  temp_dir dir("tarvik-fsize");
  std::string log = "header\r\n";
  for (int i = 0; i < 3000; ++i) log += zlog_line("QA" + std::to_string(i), "7");
  write_file(dir.path() / "Z.TXT", log);
  process_request request;
  request.file_size_limit = 4096;
  request.default_file_size_signal = true;
  const process_result r = run_tarvik(dir.path(), {"Z"}, request);
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_TRUE(r.out.ends_with("text2call: Write Error\n")) << r.out;
}

TEST(file_safety, fails_when_standard_output_cannot_be_written) {
  temp_dir dir("tarvik-full");
  write_file(dir.path() / "Z.TXT", LOG);
  process_request request;
  std::string command;
  for (const std::string& word : tool_command(TARVIK_BINARY, {"Z"})) command += "'" + word + "' ";
  request.command = {"/bin/sh", "-c", "exec " + command + ">/dev/full"};
  request.dir = dir.path();
  const process_result r = run_process(request);
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.err.find("standard output"), std::string::npos) << r.err;
}
