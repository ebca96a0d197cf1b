#include "base/path_name.h"

#include <gtest/gtest.h>

TEST(last_component, starts_behind_the_last_separator_outside_a_character) {
  EXPECT_EQ(last_component("log"), 0u);
  EXPECT_EQ(last_component("a/b/log"), 4u);
  EXPECT_EQ(last_component("dir/"), 4u);
  // 0x2F can follow a lead byte only as its (broken) second half.
  EXPECT_EQ(last_component("ab\x81/cd"), 0u);
}
