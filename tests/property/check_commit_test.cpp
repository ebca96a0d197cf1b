// --check puts its outputs in place as a run puts its sheets: in one commit,
// under the folder's lock. A check killed or failing at any step leaves the
// outputs of the check before it; a later check leaves none of an earlier
// one's that are not its own; two at once take turns.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "fault_runs.h"
#include "support/files.h"
#include "support/process.h"

namespace fs = std::filesystem;
using namespace test_support;

namespace {

process_result run_binary(const std::string& binary, const fs::path& dir,
                          const std::vector<std::string>& args, const std::string& fault = "") {
  process_request request;
  request.command = tool_command(binary, args);
  request.dir = dir;
  if (!fault.empty()) request.environment.emplace_back("TARVIK_FAULT", fault);
  return run_process(request);
}

tree logs() {
  tree t;
  for (const char* name : {"JA1AAA.LOG", "ja2bbb.adi", "JA3CCC.TXT"})
    t[name] = {entry_kind::file, read_file(fs::path(CHECK_LOGS) / name)};
  // Named as a report, never one: no check may take it away.
  t["NOTES.CHK"] = {entry_kind::file, "the operator's own\n"};
  return t;
}

const std::vector<std::string> EARLIER = {"--check", "--html", "JA1AAA.LOG", "ja2bbb.adi",
                                          "JA3CCC.TXT"};
const std::vector<std::string> LATER = {"--check", "JA1AAA.LOG", "ja2bbb.adi"};

tree left_by(const tree& start, const std::vector<std::string>& args) {
  temp_dir clean("tarvik-check-alone");
  write_tree(start, clean.path());
  const process_result r = run_binary(TARVIK_BINARY, clean.path(), args);
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  return read_tree(clean.path());
}

#define NEEDS_FAULTY_BUILD()                                                         \
  if (std::string(TARVIK_FAULTY_BINARY).empty())                                     \
  GTEST_SKIP() << "the test build with fault switches (tarvik_faulty) is made only " \
                  "beside the tarvik of a POSIX build, not for another binary under test"

}  // namespace

TEST(check_commit, a_later_check_keeps_only_its_own_outputs) {
  const tree before = left_by(logs(), EARLIER);
  const tree after = left_by(before, LATER);
  // By hand: the logs, the operator's file, CSV, two reports and the list.
  EXPECT_EQ(names_of(after),
            " .tarvik-check CHECK.CSV JA1AAA.CHK JA1AAA.LOG JA2BBB.CHK JA3CCC.TXT NOTES.CHK "
            "ja2bbb.adi");
  EXPECT_EQ(after.at(".tarvik-check").bytes,
            "tarvik check outputs 1\nCHECK.CSV\nJA1AAA.CHK\nJA2BBB.CHK\n");
  EXPECT_EQ(before.at(".tarvik-check").bytes,
            "tarvik check outputs 1\nCHECK.CSV\nJA1AAA.CHK\nJA2BBB.CHK\nJA3CCC.CHK\nCHECK.HTML\n");
  EXPECT_EQ(after.at("NOTES.CHK"), logs().at("NOTES.CHK"));
  EXPECT_EQ(after.at("JA1AAA.CHK"), left_by(logs(), LATER).at("JA1AAA.CHK"));
}

TEST(check_commit, a_check_killed_or_failing_at_any_step_leaves_the_outputs_before_it) {
  NEEDS_FAULTY_BUILD();
  const tree before = left_by(logs(), EARLIER);
  const tree after = left_by(before, LATER);
  temp_dir dir("tarvik-check-faults");
  for (const char* does : {"kill", "eio"}) {
    for (const char* kind : {"record", "rename", "unlink"}) {
      int n = 1;
      for (;; ++n) {
        ASSERT_LT(n, 30) << kind << ": the check is never through";
        const std::string fault = std::string(kind) + ":" + std::to_string(n) + ":" + does;
        fs::remove_all(dir.path());
        write_tree(before, dir.path());
        const process_result r = run_binary(TARVIK_FAULTY_BINARY, dir.path(), LATER, fault);
        const tree left = read_tree(dir.path());
        const std::string target = fault_target(r);
        if (target.empty()) {
          EXPECT_EQ(r.exit_code, 0) << fault << r.err;
          EXPECT_TRUE(left == after) << fault << ":" << names_of(left);
          break;
        }
        const bool committed = std::string(kind) == "unlink" && target.ends_with("-old");
        if (std::string(does) == "kill") {
          EXPECT_EQ(r.signal, SIGKILL) << fault;
          for (const auto& [name, entry] : left) {
            const bool old_one = before.count(name) == 1 && before.at(name) == entry;
            const bool new_one = after.count(name) == 1 && after.at(name) == entry;
            EXPECT_TRUE(old_one || new_one || of_a_commit(name)) << fault << ": " << name;
          }
        } else if (committed) {
          EXPECT_EQ(r.exit_code, 0) << fault;
          EXPECT_EQ(left.size(), after.size() + 1) << fault << ":" << names_of(left);
        } else {
          EXPECT_EQ(r.exit_code, 1) << fault << r.err;
          EXPECT_TRUE(left == before) << fault << ":" << names_of(left);
        }
        // The next check undoes or clears up what is left, then commits its own.
        const process_result next = run_binary(TARVIK_BINARY, dir.path(), LATER);
        EXPECT_EQ(next.exit_code, 0) << fault << next.err;
        const tree now = read_tree(dir.path());
        EXPECT_TRUE(now == after) << fault << ", then:" << names_of(now);
      }
      EXPECT_GE(n, 2) << kind << " " << does;
    }
  }
}

TEST(check_commit, two_checks_at_once_into_one_folder_take_turns) {
  const tree start = logs();
  const tree alone[2] = {left_by(start, EARLIER), left_by(start, LATER)};
  for (int round = 0; round < 20; ++round) {
    temp_dir shared("tarvik-check-twice");
    write_tree(start, shared.path());
    process_result first, second;
    std::thread other([&] { first = run_binary(TARVIK_BINARY, shared.path(), EARLIER); });
    second = run_binary(TARVIK_BINARY, shared.path(), LATER);
    other.join();
    EXPECT_EQ(first.exit_code, 0) << round << first.err;
    EXPECT_EQ(second.exit_code, 0) << round << second.err;
    const tree left = read_tree(shared.path());
    // The set of the check that committed second: EARLIER's outputs are a
    // superset of LATER's, and LATER's commit takes EARLIER's others away.
    EXPECT_TRUE(left == alone[0] || left == alone[1]) << round << ":" << names_of(left);
  }
}
