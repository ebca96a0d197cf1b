#include "base/path_name.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/path.h"

TEST(last_component, starts_behind_the_last_separator_outside_a_character) {
  EXPECT_EQ(last_component("log"), 0u);
  EXPECT_EQ(last_component("a/b/log"), 4u);
  EXPECT_EQ(last_component("dir/"), 4u);
  // 0x2F can follow a lead byte only as its (broken) second half.
  EXPECT_EQ(last_component("ab\x81/cd"), 0u);
}

TEST(path_in, puts_a_separator_between_folder_and_name_unless_one_ends_the_folder) {
  const std::string sep(1, path_separator());
  EXPECT_EQ(path_in("out", "Z.19D"), "out" + sep + "Z.19D");
  EXPECT_EQ(path_in("out/", "Z.19D"), "out/Z.19D");
  EXPECT_EQ(path_in("", "Z.19D"), "Z.19D");
  // A folder whose name ends in a two-byte character with 0x5C (a backslash on
  // Windows) as its second byte still gets a separator: the name goes in it.
  EXPECT_EQ(path_in("\x95\x5C", "Z.19D"), "\x95\x5C" + sep + "Z.19D");
}
