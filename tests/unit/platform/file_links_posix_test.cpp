// File rules that need POSIX links and removal of open files to be shown.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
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
  // The log is opened before the names are tried, since create_output is handed it to compare
  // with. LOG.TXT and HARD_LOG are both regular files and are refused only because they are the
  // log itself.
  ASSERT_TRUE(open_input(log, "LOG.TXT"));
  fs::create_symlink("LOG.TXT", "LINK_TO_LOG");
  fs::create_symlink("TARGET", "LINK");
  fs::create_symlink("NOWHERE", "DANGLING");
  fs::create_hard_link("LOG.TXT", "HARD_LOG");
  fs::create_directory("DIR");
  for (const char* name : {"LINK_TO_LOG", "LINK", "DANGLING", "HARD_LOG", "DIR", "LOG.TXT"}) {
    output_file out;
    EXPECT_FALSE(create_output(out, name, log)) << name;
  }
  // Being refused is not enough: emptying a file before checking it would lose the log or TARGET,
  // and following DANGLING would create NOWHERE.
  EXPECT_EQ(read_file("LOG.TXT"), "log");
  EXPECT_EQ(read_file("TARGET"), "target");
  EXPECT_FALSE(exists("NOWHERE"));

  // A regular file of someone else's is replaced: another name of it keeps its bytes.
  write_file("OLD", "old");
  // OLD and OLD_TOO are two names of one file, so emptying it in place would change both. Only a
  // new file put at the name OLD leaves "old" under the other.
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
  fs::remove("C");
  write_file("C", "someone else's");
  // The name C is still there but now belongs to another file, so remove_output has to compare the
  // file itself and not go by the name alone.
  remove_output(replaced, "C");
  EXPECT_EQ(read_file("C"), "someone else's");
}

TEST_F(file_posix_test, moves_a_file_only_to_a_name_nothing_stands_at) {
  write_file("TARGET", "target");
  struct row {
    const char* what;
    void (*set_up)();  // what stands at the name "B" before the file goes there
    bool moved;
  };
  const row rows[] = {
      {"nothing", [] {}, true},
      {"an old file", [] { write_file("B", "old"); }, false},
      {"a link", [] { fs::create_symlink("TARGET", "B"); }, false},
      {"a dangling link", [] { fs::create_symlink("NOWHERE", "B"); }, false},
      {"a directory", [] { fs::create_directory("B"); }, false},
  };
  for (const row& r : rows) {
    // Clears what the row before left at either name, a directory included. remove_all takes away
    // a link and not what it points to, so TARGET lasts through all rows.
    for (const char* name : {"B", "B.new"}) fs::remove_all(name);
    r.set_up();
    write_file("B.new", "new");
    // A plain POSIX rename would silently replace an old file or a link at B. Here each of them
    // must stop the move, leave B.new whole and be reported as EEXIST, the directory too.
    EXPECT_EQ(move_file("B.new", "B"), r.moved) << r.what;
    if (r.moved) {
      EXPECT_EQ(read_file("B"), "new") << r.what;
      EXPECT_FALSE(exists("B.new")) << r.what;
    } else {
      EXPECT_EQ(read_file("B.new"), "new") << r.what;
      EXPECT_EQ(last_file_error(), std::strerror(EEXIST)) << r.what;
    }
    EXPECT_EQ(read_file("TARGET"), "target") << r.what;
    EXPECT_FALSE(exists("NOWHERE")) << r.what;
  }
}

TEST_F(file_posix_test, closes_a_staged_file_only_while_its_name_is_still_this_file) {
  write_file("LOG.TXT", "log");
  write_file("TARGET", "target");
  input_file log;
  ASSERT_TRUE(open_input(log, "LOG.TXT"));
  output_file mine;
  ASSERT_TRUE(create_output(mine, "M.new", log));
  EXPECT_TRUE(close_staged(mine, "M.new"));
  file_identity at;
  EXPECT_TRUE(regular_file_at("M.new", at));
  EXPECT_EQ(at, mine.identity);
  // A staged file that is no longer this run's is not put anywhere.
  output_file swapped;
  ASSERT_TRUE(create_output(swapped, "S.new", log));
  fs::remove("S.new");
  // The link leads to a regular file, so a check that followed it would accept S.new. Both
  // close_staged and regular_file_at must look at the link itself.
  fs::create_symlink("TARGET", "S.new");
  EXPECT_FALSE(close_staged(swapped, "S.new"));
  EXPECT_FALSE(regular_file_at("S.new", at));
}

TEST_F(file_posix_test, tells_a_fifo_given_as_a_file_by_its_kind) {
  ASSERT_EQ(::mkfifo("FIFO", 0644), 0);
  input_file in;
  // Nothing writes to this FIFO, so an open that waited for a writer would hang the test instead
  // of failing.
  EXPECT_FALSE(open_input(in, "FIFO"));
  EXPECT_EQ(last_file_error(), "Not a regular file");
  EXPECT_FALSE(open_input(in, "/dev/null"));
  EXPECT_EQ(last_file_error(), "Not a regular file");
}
