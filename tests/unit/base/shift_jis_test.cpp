#include "base/shift_jis.h"

#include <gtest/gtest.h>

TEST(is_kanji_lead, takes_the_two_lead_ranges_only) {
  for (int b = 0; b < 256; ++b) {
    const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    EXPECT_EQ(is_kanji_lead(static_cast<unsigned char>(b)), lead) << b;
  }
}

TEST(upper_ascii, upper_cases_letters_but_not_the_second_byte_of_a_character) {
  struct row {
    const char* text;
    std::size_t from;
    const char* upper;
  };
  const row rows[] = {
      {"93acag7", 0, "93ACAG7"},     {"dir/log", 4, "dir/LOG"},
      {"\x82\x61x", 0, "\x82\x61X"},  // 0x61 after a lead byte is half of a character
      {"ab\x81", 0, "AB\x81"},        // a lead byte at the end has no partner
      {"\xe0zz", 0, "\xe0zZ"},
  };
  for (const row& r : rows) {
    std::string text = r.text;
    upper_ascii(text, r.from);
    EXPECT_EQ(text, r.upper) << r.text;
  }
}

TEST(last_component, starts_behind_the_last_separator_outside_a_character) {
  EXPECT_EQ(last_component("log"), 0u);
  EXPECT_EQ(last_component("a/b/log"), 4u);
  EXPECT_EQ(last_component("dir/"), 4u);
  // 0x2F can follow a lead byte only as its (broken) second half.
  EXPECT_EQ(last_component("ab\x81/cd"), 0u);
}

TEST(to_full_width, maps_printable_ascii_to_its_full_width_code) {
  // Digits and letters run in order from their first code.
  for (int c = '0'; c <= '9'; ++c) EXPECT_EQ(to_full_width(c), 0x824F + c - '0');
  for (int c = 'A'; c <= 'Z'; ++c) EXPECT_EQ(to_full_width(c), 0x8260 + c - 'A');
  for (int c = 'a'; c <= 'z'; ++c) EXPECT_EQ(to_full_width(c), 0x8281 + c - 'a');
  // Punctuation does not; the ends of the range and the characters that stand
  // for others in the JIS Roman set.
  EXPECT_EQ(to_full_width(' '), 0x8140);
  EXPECT_EQ(to_full_width('/'), 0x815E);
  EXPECT_EQ(to_full_width('\\'), 0x818F);  // the yen sign
  EXPECT_EQ(to_full_width('~'), 0x8150);   // the overline
  // Outside it, every value comes back as it is.
  for (int c : {0x00, 0x1F, 0x7F, 0x80, 0xFF}) EXPECT_EQ(to_full_width(c), c);
}

TEST(to_full_width, gives_every_printable_character_its_own_two_byte_code) {
  for (int c = 0x20; c <= 0x7E; ++c) {
    const std::uint16_t code = to_full_width(c);
    EXPECT_TRUE(is_kanji_lead(static_cast<unsigned char>(code >> 8))) << c;
    for (int d = 0x20; d < c; ++d) EXPECT_NE(to_full_width(d), code) << c << " " << d;
  }
}
