#include "base/shown_text.h"

#include <gtest/gtest.h>

#include <string>

TEST(shown, spells_control_bytes_and_keeps_every_other_byte) {
  struct row {
    std::string text;
    std::string shown;
  };
  const row rows[] = {
      {"SAMPLE.TXT", "SAMPLE.TXT"},
      {"", ""},
      {"\x1b[31mRED", "\\x1b[31mRED"},                   // a colour escape starts nothing
      {"A\tB", "A\\x09B"},                               // a tab is a control byte like any other
      {"A\nB\r", "A\\x0aB\\x0d"},                        // no line of a message is broken
      {std::string("A\0B", 3), "A\\x00B"},               // nor cut short
      {"\x01\x1f\x7f", "\\x01\\x1f\\x7f"},               // the edges of the controls, and DEL
      {" ~", " ~"},                                      // the edges of what shows
      {"dir\\LOG", "dir\\LOG"},                          // a Windows path keeps its backslashes
      {"\x95\x5c\x8e\x86", "\x95\x5c\x8e\x86"},          // Shift_JIS, a 0x5C second byte among it
      {"\xe6\x97\xa5\xc2\x9b", "\xe6\x97\xa5\xc2\x9b"},  // UTF-8 from 0x80 on, C1 too
      {"\x80\xff", "\x80\xff"},                          // bytes of no encoding stay as well
  };
  for (const row& r : rows) EXPECT_EQ(shown(r.text), r.shown) << r.shown;
}
