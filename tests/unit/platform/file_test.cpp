/*
 * Checks how files are listed, opened, written, removed and locked, in cases that need no links.
 * Each test runs in the in_fresh_dir fixture and makes the files it needs there. Output goes
 * through create_output, append_output and close_output in that order, and create_output also
 * takes the log so that it can refuse to write over it; an input_file never opened means there is
 * no log to protect. The reason for a refusal is read from last_file_error right after the failed
 * call.
 */
#include "platform/file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "unit_support.h"

namespace {

using file_test = in_fresh_dir;
namespace fs = std::filesystem;

}  // namespace

// A folder as the user names it, with its separator or without.
TEST_F(file_test, lists_a_folder_named_with_or_without_its_separator) {
  std::filesystem::create_directory("logs");
  write_file("logs/JA1AAA.LOG", "log");
  // Would be listed too if "logs" were matched as the start of a name.
  write_file("logsX", "not in it");
  for (const char* dir : {"logs", "logs/"}) {
    std::vector<std::string> names = directory_names(dir);
    // A directory is listed in no set order, so the names are sorted before comparing.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".", "..", "JA1AAA.LOG"})) << dir;
  }
}

TEST_F(file_test, opens_only_regular_files_for_reading) {
  write_file("LOG.TXT", "abc");
  input_file log;
  ASSERT_TRUE(open_input(log, "LOG.TXT"));
  char bytes[8];
  EXPECT_EQ(read_input(log, bytes, sizeof bytes), 3);
  // The first read took all 3 bytes, so the next gives 0 for the end of the file, not an error.
  EXPECT_EQ(read_input(log, bytes, sizeof bytes), 0);
  fs::create_directory("DIR");
  input_file dir;
  EXPECT_FALSE(open_input(dir, "DIR"));
  // Every platform words it alike, not as a matter of permissions.
  EXPECT_EQ(last_file_error(), "Is a directory");
  EXPECT_FALSE(last_file_error_is_absence());
  EXPECT_FALSE(open_input(dir, "NONE"));
}

TEST_F(file_test, appends_each_write_behind_the_last) {
  input_file none;
  output_file out;
  ASSERT_TRUE(create_output(out, "B", none));
  EXPECT_TRUE(append_output(out, "0123456789", 10));
  EXPECT_TRUE(append_output(out, "ab", 2));
  // An append of no bytes succeeds and adds nothing: 10 + 2 + 0 gives the 12 bytes read back.
  EXPECT_TRUE(append_output(out, "", 0));
  EXPECT_TRUE(close_output(out));
  EXPECT_EQ(read_file("B"), "0123456789ab");
}

TEST_F(file_test, replaces_an_old_regular_file_and_removes_its_own) {
  write_file("OLD", "old");
  input_file none;
  output_file out;
  ASSERT_TRUE(create_output(out, "OLD", none));
  EXPECT_TRUE(append_output(out, "new", 3));
  EXPECT_TRUE(close_output(out));
  EXPECT_EQ(read_file("OLD"), "new");
  output_file mine;
  ASSERT_TRUE(create_output(mine, "B", none));
  remove_output(mine, "B");
  EXPECT_FALSE(exists("B"));
}

TEST_F(file_test, refuses_the_log_and_a_directory_as_band_files) {
  write_file("LOG.TXT", "log");
  input_file log;
  ASSERT_TRUE(open_input(log, "LOG.TXT"));
  fs::create_directory("DIR");
  for (const char* name : {"DIR", "LOG.TXT"}) {
    output_file out;
    EXPECT_FALSE(create_output(out, name, log)) << name;
  }
  output_file out;
  // The loop ended with LOG.TXT, so DIR is refused once more to make its reason the last one.
  EXPECT_FALSE(create_output(out, "DIR", log));
  EXPECT_EQ(last_file_error(), "Is a directory");
  EXPECT_EQ(read_file("LOG.TXT"), "log");
}

TEST_F(file_test, says_when_a_lock_cannot_be_taken) {
  write_file("LOG.TXT", "abc");
  input_file log;
  ASSERT_TRUE(open_input(log, "LOG.TXT"));
  // Both locks must be granted without calling back; a call fails the test even if the lock is
  // then taken.
  EXPECT_TRUE(lock_input(log, [] { ADD_FAILURE() << "no other run holds it"; }));
  folder_lock here;
  EXPECT_TRUE(lock_output_dir(here, "", [] { ADD_FAILURE() << "no other run holds it"; }));
  // A folder that is not there cannot be held, and the reason says so.
  folder_lock none;
  EXPECT_FALSE(lock_output_dir(none, "NONE", [] { ADD_FAILURE() << "nothing to wait for"; }));
  EXPECT_TRUE(last_file_error_is_absence()) << last_file_error();
}
