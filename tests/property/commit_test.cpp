// The commit of a run's files, step by step: the test build of the binary
// (tarvik_faulty) is killed, or has a call fail, at each rename, each unlink
// and the journal's write in turn. Killed, every file is whole, old or new,
// and the next run in the folder, of the same log or another, leaves exactly
// one set with nothing of the commit behind; failed, the run ends with its
// Write Error and the old set as it was.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "fault_runs.h"
#include "support/files.h"
#include "support/process.h"
#include "test_logs.h"

namespace fs = std::filesystem;
using namespace test_support;

namespace {

std::string zlog(int qsos, const std::vector<std::string>& bands) {
  std::string log = "header\r\n";
  for (int i = 0; i < qsos; ++i)
    log += zlog_line("QC" + std::to_string(i), bands[static_cast<std::size_t>(i) % bands.size()]);
  return log;
}

process_result run_binary(const std::string& binary, const fs::path& dir,
                          const std::vector<std::string>& args, const std::string& fault = "") {
  process_request request;
  request.command = tool_command(binary, args);
  request.dir = dir;
  request.environment.emplace_back("SOURCE_DATE_EPOCH", "0");
  if (!fault.empty()) request.environment.emplace_back("TARVIK_FAULT", fault);
  return run_process(request);
}

process_result run_tarvik(const fs::path& dir, const std::vector<std::string>& args) {
  return run_binary(TARVIK_BINARY, dir, args);
}

// What `args` leaves in a folder that holds `start` and nothing else.
tree left_by(const tree& start, const std::vector<std::string>& args) {
  temp_dir clean("tarvik-commit-alone");
  write_tree(start, clean.path());
  const process_result r = run_tarvik(clean.path(), args);
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  return read_tree(clean.path());
}

tree joined(tree a, const tree& b) {
  a.insert(b.begin(), b.end());
  return a;
}

// The folders of one round: X's earlier files, X's log changed since, and
// another log Y of its own base name.
struct scene {
  tree before;   // X's old set beside both logs
  tree after;    // X's new set beside both logs
  tree y_alone;  // what Y's run adds
  std::vector<std::string> x_args = {"X", "--html"};
  std::vector<std::string> y_args = {"Y"};
};

scene sheets_scene() {
  // Old: four bands, three of which the new log leaves empty. New: nine
  // bands of the twelve, eight of them new, and the page both times.
  const std::string old_log = zlog(40, {"1.9", "3.5", "7", "2400"});
  const std::string new_log =
      zlog(90, {"1.9", "14", "21", "28", "50", "144", "430", "1200", "5600"});
  const tree y = {{"Y.TXT", {entry_kind::file, zlog(10, {"7", "21"})}}};
  scene s;
  s.before = left_by({{"X.TXT", {entry_kind::file, old_log}}}, s.x_args);
  s.before["X.TXT"].bytes = new_log;
  s.before = joined(s.before, y);
  s.after = joined(left_by({{"X.TXT", {entry_kind::file, new_log}}}, s.x_args), y);
  s.y_alone = left_by(y, s.y_args);
  EXPECT_EQ(s.before.size(), 7u) << names_of(s.before);  // two logs, four sheets, the page
  EXPECT_EQ(s.after.size(), 12u) << names_of(s.after);
  return s;
}

// The fault switches are in the test build only: without it, nothing to run.
#define NEEDS_FAULTY_BUILD()                                                         \
  if (std::string(TARVIK_FAULTY_BINARY).empty())                                     \
  GTEST_SKIP() << "the test build with fault switches (tarvik_faulty) is made only " \
                  "beside the tarvik of a POSIX build, not for another binary under test"

const char* const KINDS[] = {"record", "rename", "unlink"};

}  // namespace

TEST(commit, a_run_killed_at_any_step_leaves_whole_files_and_the_next_run_one_set) {
  NEEDS_FAULTY_BUILD();
  const scene s = sheets_scene();
  temp_dir dir("tarvik-commit-killed");
  for (const char* kind : KINDS) {
    int n = 1;
    for (;; ++n) {
      ASSERT_LT(n, 40) << kind << ": the run is never through";
      const std::string fault = std::string(kind) + ":" + std::to_string(n) + ":kill";
      fs::remove_all(dir.path());
      write_tree(s.before, dir.path());
      const process_result killed = run_binary(TARVIK_FAULTY_BINARY, dir.path(), s.x_args, fault);
      const tree left = read_tree(dir.path());
      const std::string target = fault_target(killed);
      if (target.empty()) {
        // Past the last such call: the run is through.
        EXPECT_EQ(killed.exit_code, 0) << fault << killed.out << killed.err;
        EXPECT_TRUE(left == s.after) << fault << ":" << names_of(left);
        break;
      }
      for (const auto& [name, entry] : left) {
        const bool old_one = s.before.count(name) == 1 && s.before.at(name) == entry;
        const bool new_one = s.after.count(name) == 1 && s.after.at(name) == entry;
        EXPECT_TRUE(old_one || new_one || of_a_commit(name)) << fault << ": " << name;
      }
      EXPECT_EQ(killed.signal, SIGKILL) << fault;
      // Only once the journal is gone, when the backups go, is the commit made.
      const bool committed = std::string(kind) == "unlink" && target.ends_with("-old");
      // The next run: of the same log every other time, of Y the others.
      const bool same_log = n % 2 == 0;
      const process_result next = run_tarvik(dir.path(), same_log ? s.x_args : s.y_args);
      EXPECT_EQ(next.exit_code, 0) << fault << next.out << next.err;
      const tree want = same_log    ? s.after
                        : committed ? joined(s.after, s.y_alone)
                                    : joined(s.before, s.y_alone);
      const tree now = read_tree(dir.path());
      EXPECT_TRUE(now == want) << fault << (same_log ? ", then X:" : ", then Y:") << names_of(now);
    }
    EXPECT_GE(n, std::string(kind) == "rename"   ? 17
                 : std::string(kind) == "unlink" ? 10
                                                 : 2)
        << kind;
  }
}

TEST(commit, a_call_that_fails_at_any_step_leaves_the_old_set_as_it_was) {
  NEEDS_FAULTY_BUILD();
  const scene s = sheets_scene();
  temp_dir dir("tarvik-commit-failed");
  struct row {
    const char* kind;
    const char* does;
  };
  const row rows[] = {
      {"record", "eio"},  // the journal cannot be written
      {"rename", "eio"},
      {"rename", "dir"},  // a directory comes at the name a file is renamed to
      {"unlink", "eio"},  // the journal's removal, then the backups'
  };
  for (const row& r : rows) {
    int n = 1;
    for (;; ++n) {
      ASSERT_LT(n, 40) << r.kind << ": the run is never through";
      const std::string fault = std::string(r.kind) + ":" + std::to_string(n) + ":" + r.does;
      fs::remove_all(dir.path());
      write_tree(s.before, dir.path());
      const process_result failed = run_binary(TARVIK_FAULTY_BINARY, dir.path(), s.x_args, fault);
      tree left = read_tree(dir.path());
      // The directory that came is the user's: taken away as the user would.
      std::string made;
      for (const auto& [name, entry] : left)
        if (entry.kind == entry_kind::directory) made = name;
      if (!made.empty()) {
        fs::remove(dir.path() / made);
        left.erase(made);
      }
      const std::string target = fault_target(failed);
      if (target.empty() || (failed.exit_code == 0 && !target.ends_with("-old"))) {
        // Never came to the call, or an empty band's staged file that its
        // commit removes again: the run is through.
        EXPECT_EQ(failed.exit_code, 0) << fault << failed.out << failed.err;
        EXPECT_TRUE(left == s.after) << fault << ":" << names_of(left);
        if (target.empty()) break;
        continue;
      }
      if (failed.exit_code == 0) {
        // After the commit a backup stays, named, for the next run to remove.
        EXPECT_EQ(std::string(r.kind), "unlink") << fault;
        EXPECT_NE(failed.err.find("; the next run in this folder removes it\n"), std::string::npos)
            << fault << failed.err;
        tree without_backups = left;
        std::erase_if(without_backups, [](const auto& e) { return of_a_commit(e.first); });
        EXPECT_TRUE(without_backups == s.after) << fault << ":" << names_of(left);
        EXPECT_EQ(left.size(), s.after.size() + 1) << fault << ":" << names_of(left);
        const process_result next = run_tarvik(dir.path(), s.y_args);
        EXPECT_TRUE(read_tree(dir.path()) == joined(s.after, s.y_alone)) << fault;
        continue;
      }
      EXPECT_EQ(failed.exit_code, 1) << fault;
      EXPECT_TRUE(failed.out.ends_with("sort: Write Error\n")) << fault << failed.out;
      EXPECT_NE(failed.err.find("\ntarvik: cannot write "), std::string::npos)
          << fault << failed.err;
      if (!made.empty() && s.before.count(made) == 1) {
        // A directory came where an old file goes back: that file stays
        // under its backup name, with the journal, until the name is free.
        EXPECT_NE(failed.err.find("tarvik: cannot put back "), std::string::npos)
            << fault << failed.err;
        EXPECT_EQ(left.count(".tarvik-journal"), 1u) << fault << ":" << names_of(left);
      } else {
        EXPECT_TRUE(left == s.before) << fault << ":" << names_of(left);
      }
      // With the name free again, the next run of Y restores the old set.
      const process_result next = run_tarvik(dir.path(), s.y_args);
      EXPECT_EQ(next.exit_code, 0) << fault << next.out << next.err;
      const tree now = read_tree(dir.path());
      EXPECT_TRUE(now == joined(s.before, s.y_alone)) << fault << ", then Y:" << names_of(now);
    }
    // Every commit step of this scene was reached: the journal, five old
    // files and ten new ones for renames; the empty bands' staged files, the
    // journal and five backups for unlinks.
    EXPECT_GE(n, std::string(r.kind) == "rename" ? 17 : 2) << r.kind;
  }
}

TEST(commit, a_log_name_as_long_as_a_band_file_name_can_be_is_worked) {
  // 247 bytes before ".TXT": the band files' names are 251 bytes, the
  // page's 252, a staged name after the whole of them would be past 255.
  const std::string base(247, 'L');
  const std::string log = zlog(12, {"1.9", "7"});
  temp_dir dir("tarvik-commit-long");
  write_tree({{base + ".TXT", {entry_kind::file, log}}}, dir.path());
  const process_result r = run_tarvik(dir.path(), {base, "--html"});
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  const tree left = read_tree(dir.path());
  EXPECT_EQ(names_of(left),
            " " + base + ".19D " + base + ".40D " + base + ".HTML " + base + ".TXT");
}
