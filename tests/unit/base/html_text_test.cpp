#include "base/html_text.h"

#include <gtest/gtest.h>

#include <string>

TEST(append_html_text, writes_the_four_markup_characters_as_references) {
  struct row {
    const char* text;
    const char* html;
  };
  const row rows[] = {
      {"JA1ABC", "JA1ABC"},
      {"<b>", "&lt;b&gt;"},
      {"A&B", "A&amp;B"},
      {"say \"hi\"", "say &quot;hi&quot;"},
      {"&amp;", "&amp;amp;"},  // a reference in the text is text too
      {"'\\/", "'\\/"},        // nothing else means markup in content or a quoted attribute
      // UTF-8 bytes go as they are: "あ<".
      {"\xE3\x81\x82<", "\xE3\x81\x82&lt;"},
      {"", ""},
  };
  for (const row& r : rows) {
    std::string out = "x";
    append_html_text(out, r.text);
    EXPECT_EQ(out, std::string("x") + r.html) << r.text;  // appended after what was there
  }
}
