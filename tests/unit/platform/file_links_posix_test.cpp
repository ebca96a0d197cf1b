// File rules that need POSIX links and removal of open files to be shown.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/file.h"
#include "unit_support.h"

namespace {

using file_posix_test = in_fresh_dir;
namespace fs = std::filesystem;

}  // namespace

TEST_F(file_posix_test, creates_a_new_file_and_refuses_anything_but_a_regular_one) {
  write_file("LOG.TXT", "log");
  write_file("TARGET", "target");
  input_file log;
  ASSERT_TRUE(open_input(log, "LOG.TXT"));
  fs::create_symlink("LOG.TXT", "LINK_TO_LOG");
  fs::create_symlink("TARGET", "LINK");
  fs::create_symlink("NOWHERE", "DANGLING");
  fs::create_hard_link("LOG.TXT", "HARD_LOG");
  fs::create_directory("DIR");
  // The open log goes into each call so that it is recognised under other names too: LINK_TO_LOG
  // and HARD_LOG both lead to it. LINK leads to a regular file that is not the log and is refused
  // all the same.
  for (const char* name : {"LINK_TO_LOG", "LINK", "DANGLING", "HARD_LOG", "DIR", "LOG.TXT"}) {
    output_file out;
    EXPECT_FALSE(create_output(out, name, log)) << name;
  }
  EXPECT_EQ(read_file("LOG.TXT"), "log");
  EXPECT_EQ(read_file("TARGET"), "target");
  // Had DANGLING been followed, the creation would have made its target NOWHERE.
  EXPECT_FALSE(exists("NOWHERE"));

  // A regular file of someone else's is replaced: another name of it keeps its bytes.
  write_file("OLD", "old");
  fs::create_hard_link("OLD", "OLD_TOO");
  output_file out;
  ASSERT_TRUE(create_output(out, "OLD", log));
  EXPECT_TRUE(append_output(out, "new", 3));
  EXPECT_TRUE(close_output(out));
  EXPECT_EQ(read_file("OLD"), "new");
  EXPECT_EQ(read_file("OLD_TOO"), "old");
}

TEST_F(file_posix_test, removes_only_a_file_that_is_still_its_own) {
  input_file none;
  output_file mine;
  ASSERT_TRUE(create_output(mine, "B", none));
  remove_output(mine, "B");
  EXPECT_FALSE(exists("B"));

  output_file replaced;
  ASSERT_TRUE(create_output(replaced, "C", none));
  // From here the name C and the open file part ways: replaced still holds the removed file, while
  // C names a new one. Removal by name alone would delete the new file.
  fs::remove("C");
  write_file("C", "someone else's");
  remove_output(replaced, "C");
  EXPECT_EQ(read_file("C"), "someone else's");
}
