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

TEST(extension_start, is_the_last_dot_of_the_last_component) {
  const auto in = [](const char* folder, const char* name) {
    return std::string(folder) + path_separator() + name;
  };
  struct row {
    std::string path;
    std::size_t start;
  };
  const row rows[] = {
      {"JA1ABC.TXT", 6},
      {"ALL.2026.ZLOX", 8},          // the last dot only
      {"JA1ABC", 6},                 // none: the path's size
      {".txt", 0},                   // a dot that begins the name starts its extension too
      {in("logs.d", "JA1ABC"), 13},  // the folder's dot is none of the name's
      {in("logs.d", "JA1ABC.LOG"), 13},
      // 表.TXT in the folder 表: the 0x5C of the kanji separates nothing.
      {in("\x95\x5C", "\x95\x5C.TXT"), 5},
  };
  for (const row& r : rows) EXPECT_EQ(extension_start(r.path), r.start) << r.path;
}

TEST(extension_is, compares_the_extension_case_aside) {
  struct row {
    const char* path;
    const char* extension;
    bool is;
  };
  const row rows[] = {
      {"JA1ABC.TXT", ".TXT", true},
      {"ja1abc.txt", ".TXT", true},
      {"JA1ABC.Adi", ".ADI", true},
      {"JA1ABC.ADIF", ".ADI", false},  // the whole extension or nothing
      {"JA1ABC.ZLO", ".ZLOX", false},
      {"JA1ABCTXT", ".TXT", false},  // no dot, no extension
      {".txt", ".TXT", true},
      {"dir.TXT/JA1ABC", ".TXT", false},  // on every platform '/' ends a folder's name
  };
  for (const row& r : rows)
    EXPECT_EQ(extension_is(r.path, r.extension), r.is) << r.path << " " << r.extension;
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
