#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/path_name.h"
#include "base/shift_jis.h"
#include "platform/file.h"
#include "unit_support.h"

namespace {

using file_names_test = in_fresh_dir;

}  // namespace

TEST(last_component, splits_windows_paths_where_windows_does) {
  struct row {
    const char* path;
    std::size_t start;
  };
  const row rows[] = {
      {"LOG", 0},
      {"C:LOG", 2},  // the drive's colon ends a component: LOG in drive C's folder
      {"C:\\logs\\LOG", 8},
      {"C:/logs/LOG", 8},
      {"\\\\?\\C:\\logs\\LOG", 12},
      {"\\\\server\\share\\LOG", 15},
      {"\\\\?\\UNC\\server\\share\\LOG", 21},
      {"logs\\", 5},
      // 0x5C is the second byte of the two-byte character 0x95 0x5C: no separator.
      {"\x95\x5C", 0},
      {"DIR\\\x95\x5CLOG", 4},
      {"\x95\x5C\\LOG", 3},
  };
  for (const row& r : rows) EXPECT_EQ(last_component(r.path), r.start) << r.path;
}

TEST_F(file_names_test, reserved_device_names_are_ordinary_files) {
  // Written as band files, a log called CON or NUL gets files of its own,
  // not the console or the null device. They are read back and removed
  // through the same rules: the C library would open the device, and the
  // scratch folder's clean-up could not remove them.
  input_file none;
  for (const char* name : {"CON.19D", "NUL.TXT", "COM1.40D", "AUX"}) {
    output_file out;
    ASSERT_TRUE(create_output(out, name, none)) << name;
    ASSERT_TRUE(append_output(out, "abc", 3)) << name;
    input_file back;
    ASSERT_TRUE(open_input(back, name)) << name;
    char bytes[8];
    ASSERT_EQ(read_input(back, bytes, sizeof bytes), 3) << name;
    EXPECT_EQ(std::string(bytes, 3), "abc") << name;
    const std::vector<std::string> names = directory_names("");
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    remove_output(out, name);
    EXPECT_FALSE(open_input(back, name)) << name;
  }
  // With no such file, NUL is not found rather than read as an empty log.
  input_file log;
  EXPECT_FALSE(open_input(log, "NUL"));
}

TEST_F(file_names_test, a_full_path_with_a_drive_reaches_the_file) {
  write_file("FIELDDAY.TXT", "log");
  const std::string full = std::filesystem::current_path().string() + "\\FIELDDAY.TXT";
  ASSERT_EQ(full[1], ':');
  input_file log;
  ASSERT_TRUE(open_input(log, full));
  char bytes[8];
  EXPECT_EQ(read_input(log, bytes, sizeof bytes), 3);
}
