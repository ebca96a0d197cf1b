#include "log/log_lookup.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/shift_jis.h"
#include "unit_support.h"

namespace {

using log_lookup_test = in_fresh_dir;

}  // namespace

namespace {

// Whether names that differ in case only are different files here.
bool case_is_told_apart() {
  in_fresh_dir::write_file("case", "");
  const bool apart = !in_fresh_dir::exists("CASE");
  std::filesystem::remove("case");
  return apart;
}

}  // namespace

TEST_F(log_lookup_test, tries_every_name_of_the_log_in_order) {
  if (!case_is_told_apart()) GTEST_SKIP() << "the file system does not tell case apart";
  // Every name the log may have, in the order they are tried, for the base
  // "DIR/LOG" typed as "DIR/log".
  const char* const names[] = {
      "LOG.TXT",  "log.TXT", "log.txt",  "LOG.ALL",  "LOG.all",  "log.ALL",  "log.all",
      "LOG.ADI",  "LOG.adi", "log.ADI",  "log.adi",  "LOG.ADIF", "LOG.adif", "log.ADIF",
      "log.adif", "LOG.LOG", "LOG.log",  "log.LOG",  "log.log",  "LOG.CBR",  "LOG.cbr",
      "log.CBR",  "log.cbr", "LOG.ZLOX", "LOG.zlox", "log.ZLOX", "log.zlox", "LOG.ZLO",
      "LOG.zlo",  "log.ZLO", "log.zlo",  "LOG.LG8",  "LOG.lg8",  "log.LG8",  "log.lg8",
  };
  std::filesystem::create_directory("DIR");
  // With every name there, each is found once all before it are gone.
  for (const char* name : names) write_file(std::string("DIR/") + name, name);
  for (const char* name : names) {
    input_file log;
    EXPECT_EQ(open_log(log, "DIR/LOG", "DIR/log").name, std::string("DIR/") + name);
    std::filesystem::remove(std::string("DIR/") + name);
  }
  input_file log;
  const log_lookup none = open_log(log, "DIR/LOG", "DIR/log");
  EXPECT_FALSE(none.opened);
  EXPECT_EQ(none.name, "DIR/LOG.TXT");
  EXPECT_EQ(none.reason, "No such file or directory");
}

TEST_F(log_lookup_test, gives_the_reason_of_the_first_name_tried) {
  std::filesystem::create_directory("DIR.TXT");
  input_file probe;
  ASSERT_FALSE(open_input(probe, "DIR.TXT"));
  const std::string refused = last_file_error();
  ASSERT_FALSE(open_input(probe, "DIR.LG8"));
  // Otherwise the reason of a later name, a missing file, would pass as well.
  ASSERT_NE(refused, last_file_error());
  input_file log;
  const log_lookup none = open_log(log, "DIR", "dir");
  EXPECT_FALSE(none.opened);
  EXPECT_EQ(none.name, "DIR.TXT");
  EXPECT_EQ(none.reason, refused);
}

TEST_F(log_lookup_test, finds_a_log_typed_with_its_extension_or_in_another_case) {
  if (!case_is_told_apart()) GTEST_SKIP() << "the file system does not tell case apart";
  struct row {
    const char* file;
    const char* typed;
    const char* name;
    const char* base;
  };
  const row rows[] = {
      {"mylog.txt", "mylog.txt", "mylog.txt", "MYLOG"},  // as a file manager shows it
      {"MYLOG.TXT", "mylog.TXT", "MYLOG.TXT", "MYLOG"},
      {"MyLog.TXT", "mylog", "MyLog.TXT", "MYLOG"},  // case told apart by the file system
      {"MYLOG.txt", "mylog", "MYLOG.txt", "MYLOG"},
      {"MyLog.Txt", "mylog.txt", "MyLog.Txt", "MYLOG"},
      // Any log typed with its own extension, named after it without that.
      {"wsjtx_log.adi", "wsjtx_log.adi", "wsjtx_log.adi", "WSJTX_LOG"},
      {"contest.cbr", "contest.cbr", "contest.cbr", "CONTEST"},
      {"ALLJA1.ZLO", "ALLJA1.ZLO", "ALLJA1.ZLO", "ALLJA1"},
      {"my.log.v2", "my.log.v2", "my.log.v2", "MY.LOG"},
      {"noext", "noext", "noext", "NOEXT"},
      // Any name tried, in another case: an export, the name as typed, without .txt.
      {"MyLog.Adi", "mylog", "MyLog.Adi", "MYLOG"},
      {"BIG.LOG", "big.log", "BIG.LOG", "BIG"},
      {"Contest.Cbr", "contest.cbr", "Contest.Cbr", "CONTEST"},
      {"Field.ADIF", "field.txt", "Field.ADIF", "FIELD"},
  };
  for (const row& r : rows) {
    write_file(r.file, "x");
    std::string base = r.typed;
    upper_ascii(base);
    input_file log;
    const log_lookup found = open_log(log, base, r.typed);
    EXPECT_TRUE(found.opened) << r.file;
    EXPECT_EQ(found.name, r.name) << r.file;
    EXPECT_EQ(found.base, r.base) << r.file;
    std::filesystem::remove(r.file);
  }
  // The first name tried that a file is but for case: .TXT before an export.
  write_file("mylog.Adi", "x");
  write_file("MyLog.TXT", "x");
  input_file log;
  EXPECT_EQ(open_log(log, "MYLOG", "mylog").name, "MyLog.TXT");
  // Two files that differ only in case: neither is taken, and both are named.
  write_file("mylog.Txt", "x");
  const log_lookup two = open_log(log, "MYLOG", "mylog");
  EXPECT_FALSE(two.opened);
  EXPECT_EQ(two.alike, (std::vector<std::string>{"MyLog.TXT", "mylog.Txt"}));
  // In a folder, named with it.
  std::filesystem::create_directory("dir");
  write_file("dir/Big.Log", "x");
  write_file("dir/big.LOG", "x");
  EXPECT_EQ(open_log(log, "dir/BIG.LOG", "dir/big.log").alike,
            (std::vector<std::string>{"dir/Big.Log", "dir/big.LOG"}));
}
