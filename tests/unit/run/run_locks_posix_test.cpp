// A lock that cannot be taken, made so by handing the platform what it cannot
// lock: a log whose descriptor is closed, a folder that is not there.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "run/run_locks.h"
#include "unit_support.h"

using run_locks_test = in_fresh_dir;

TEST_F(run_locks_test, says_once_what_could_not_be_locked_and_goes_on) {
  const std::string TAIL = "; a second run at the same time could mix its files with this run's\n";
  const std::string CLOSED = std::strerror(EBADF);
  const std::string ABSENT = std::strerror(ENOENT);
  std::filesystem::create_directory("OUT");
  struct row {
    bool log_locks;
    std::string base;
    std::string notes;
  };
  const row rows[] = {
      {true, "R", ""},      // both held: nothing said
      {true, "OUT/R", ""},  // a folder of its own, held as well
      {false, "R", "tarvik: warning: cannot lock the log R\\x1b.TXT: " + CLOSED + TAIL},
      {true, "NONE/R", "tarvik: warning: cannot lock the folder NONE/: " + ABSENT + TAIL},
      // Neither: still one line, naming both.
      {false, "NONE/R",
       "tarvik: warning: cannot lock the log R\\x1b.TXT: " + CLOSED +
           ", nor the folder NONE/: " + ABSENT + TAIL},
  };
  write_file("R.TXT", "x");
  for (const row& r : rows) {
    input_file log;
    ASSERT_TRUE(open_input(log, "R.TXT"));
    if (!r.log_locks) {
      ::close(static_cast<int>(log.handle));
      log.handle = -1;
    }
    folder_lock folder;
    report out;
    lock_for_run(log, folder, r.base, "R\x1b.TXT", out);
    EXPECT_EQ(out.notes, r.notes) << r.base;
    EXPECT_EQ(out.text, "") << r.base;
  }
}
