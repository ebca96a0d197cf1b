// A run changes the files it is for all at once or not at all: runs killed at
// random points leave each file whole (an old one maybe under its backup
// name, with the journal of the commit), the next run undoes and clears away
// what a killed one left, and two runs that would write the same
// names, from two logs, leave the complete set of one of them.

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <thread>

#include "support/files.h"
#include "support/process.h"
#include "test_logs.h"

namespace fs = std::filesystem;
using namespace test_support;

namespace {

// `qsos` QSOs in turn on the bands given, calls from a pool of `calls`.
std::string zlog(int qsos, int calls, const std::vector<std::string>& bands) {
  std::string log = "header\r\n";
  for (int i = 0; i < qsos; ++i)
    log += zlog_line("QA" + std::to_string(i % calls),
                     bands[static_cast<std::size_t>(i) % bands.size()]);
  return log;
}

std::string adif(int qsos, int calls, const std::vector<std::string>& bands) {
  std::string log = "made by hand <EOH>\r\n";
  for (int i = 0; i < qsos; ++i) {
    const std::string call = "QB" + std::to_string(i % calls);
    const std::string& band = bands[static_cast<std::size_t>(i) % bands.size()];
    log += "<call:" + std::to_string(call.size()) + ">" + call +
           " <band:" + std::to_string(band.size()) + ">" + band + " <mode:2>CW <EOR>\r\n";
  }
  return log;
}

process_result run_tarvik(const fs::path& dir, const std::vector<std::string>& args,
                          process_request request = {}) {
  request.command = tool_command(TARVIK_BINARY, args);
  request.dir = dir;
  // The page shows the day the sheets are made: one day for every run here.
  request.environment.emplace_back("SOURCE_DATE_EPOCH", "0");
  return run_process(request);
}

// What `args` leaves in a folder that holds `logs` and nothing else.
tree left_alone(const tree& logs, const std::vector<std::string>& args) {
  temp_dir clean("tarvik-alone");
  write_tree(logs, clean.path());
  const process_result r = run_tarvik(clean.path(), args);
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  return read_tree(clean.path());
}

// Whether `name` is what a run leaves of its commit for Z when killed: a file
// staged, an old file kept as a backup, the journal (staged or in place).
bool left_for_z(const std::string& name) {
  if (name == ".tarvik-journal") return true;
  const std::size_t mark = name.rfind(".tarvik-");
  if (mark == std::string::npos ||
      !(name.starts_with("Z.") || name.starts_with(".tarvik-journal.")))
    return false;
  std::string digits = name.substr(mark + 8);
  if (digits.ends_with("-old")) digits.resize(digits.size() - 4);
  return !digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos;
}

// Whether a killed commit keeps the old file of `name` under a backup name.
bool kept_as_backup(const tree& left, const std::string& name, const tree_entry& old) {
  for (const auto& [other, entry] : left)
    if (other.starts_with(name + ".tarvik-") && other.ends_with("-old") && entry == old)
      return true;
  return false;
}

}  // namespace

TEST(all_or_nothing, a_killed_run_leaves_every_file_whole_and_the_next_run_clears_up) {
  if (tool_is_wrapped()) GTEST_SKIP() << "a program behind a wrapper is not killed by its pid";
  // The run before: three bands and the page. The killed run's log: nine
  // bands, one of them a band the run before had, large enough to be read in
  // parts on helpers, so that kills fall in every step.
  const std::string before_log = zlog(300, 200, {"1.9", "7", "14"});
  const std::string log =
      zlog(45000, 9000, {"1.9", "3.5", "7", "21", "28", "50", "144", "430", "1200"});
  const tree before = left_alone({{"Z.TXT", {entry_kind::file, before_log}}}, {"Z", "--html"});
  const tree after = left_alone({{"Z.TXT", {entry_kind::file, log}}}, {"Z", "--html"});
  ASSERT_EQ(before.size(), 5u);  // the log, three sheets and the page
  ASSERT_EQ(after.size(), 11u);

  std::mt19937 random(26);
  std::uniform_int_distribution<int> delay_ms(0, 120);
  temp_dir dir("tarvik-killed");
  for (int round = 0; round < 16; ++round) {
    fs::remove_all(dir.path());
    tree start = before;
    start["Z.TXT"].bytes = log;
    write_tree(start, dir.path());
    process_request request;
    const int delay = delay_ms(random);
    request.kill_after = std::chrono::milliseconds(delay);
    const process_result killed = run_tarvik(dir.path(), {"Z", "--html"}, request);
    const tree left = read_tree(dir.path());
    // Each name holds the whole file of one run or the other, or nothing
    // where that run had none; anything else is a file staged and not put in
    // place, named as such.
    for (const auto& [name, entry] : left) {
      if (name == "Z.TXT") {
        EXPECT_EQ(entry.bytes, log) << round;
        continue;
      }
      const bool old_one = before.count(name) == 1 && before.at(name) == entry;
      const bool new_one = after.count(name) == 1 && after.at(name) == entry;
      EXPECT_TRUE(old_one || new_one || left_for_z(name))
          << "round " << round << ", killed after " << delay << " ms: " << name;
    }
    for (const auto& [name, entry] : before) {
      if (name != "Z.TXT" && left.count(name) == 0 && !kept_as_backup(left, name, entry)) {
        EXPECT_EQ(after.count(name), 0u) << "round " << round << ": " << name << " lost";
      }
    }
    if (killed.signal == 0) {
      EXPECT_TRUE(left == after) << "round " << round << ": not killed";
    }

    // The next run on the folder takes away what the killed one left.
    const process_result next = run_tarvik(dir.path(), {"Z", "--html"});
    EXPECT_EQ(next.exit_code, 0) << round;
    EXPECT_TRUE(read_tree(dir.path()) == after) << round;
  }
}

TEST(all_or_nothing, two_logs_of_one_base_name_at_once_leave_the_files_of_one_of_them) {
  // Both name their files after X in one folder: X.TXT on six bands, X.ADI on
  // three others and one of the six, each with its page.
  const tree logs = {
      {"X.TXT", {entry_kind::file, zlog(60000, 4000, {"1.9", "3.5", "7", "14", "21", "28"})}},
      {"X.ADI", {entry_kind::file, adif(20000, 3000, {"6m", "2m", "70cm", "20m"})}},
  };
  const std::vector<std::string> words[2] = {{"X", "--html"}, {"X.ADI", "--html"}};
  const tree alone[2] = {left_alone(logs, words[0]), left_alone(logs, words[1])};
  ASSERT_FALSE(alone[0] == alone[1]);
  for (int round = 0; round < 8; ++round) {
    temp_dir shared("tarvik-one-base");
    write_tree(logs, shared.path());
    process_result first, second;
    std::thread other([&] { first = run_tarvik(shared.path(), words[0]); });
    second = run_tarvik(shared.path(), words[1]);
    other.join();
    EXPECT_EQ(first.exit_code, 0) << round << first.out << first.err;
    EXPECT_EQ(second.exit_code, 0) << round << second.out << second.err;
    const tree left = read_tree(shared.path());
    EXPECT_TRUE(left == alone[0] || left == alone[1]) << round;
  }
}
