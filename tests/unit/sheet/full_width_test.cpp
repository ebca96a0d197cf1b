/*
 * Checks the mapping of one ASCII character to its two-byte Shift_JIS code; the digits, letters
 * and punctuation tested make up all 95 printable characters.
 */
#include "sheet/full_width.h"

#include <gtest/gtest.h>

TEST(to_full_width, maps_digits_and_letters_in_order) {
  for (int c = '0'; c <= '9'; ++c) EXPECT_EQ(to_full_width(c), 0x824F + c - '0');
  // Z ends at 0x8279 but a starts at 0x8281, so capitals and small letters need a base of their
  // own.
  for (int c = 'A'; c <= 'Z'; ++c) EXPECT_EQ(to_full_width(c), 0x8260 + c - 'A');
  for (int c = 'a'; c <= 'z'; ++c) EXPECT_EQ(to_full_width(c), 0x8281 + c - 'a');
}

TEST(to_full_width, maps_punctuation_by_its_table) {
  struct row {
    char c;
    std::uint16_t code;
  };
  // These codes follow no run: ',' and '.' are neighbours, '-' between them in ASCII is far off.
  const row rows[] = {
      {' ', 0x8140},  {'!', 0x8149},  {'"', 0x8168}, {'#', 0x8194}, {'$', 0x8190}, {'%', 0x8193},
      {'&', 0x8195},  {'\'', 0x8166}, {'(', 0x8169}, {')', 0x816A}, {'*', 0x8196}, {'+', 0x817B},
      {',', 0x8143},  {'-', 0x817C},  {'.', 0x8144}, {'/', 0x815E}, {':', 0x8146}, {';', 0x8147},
      {'<', 0x8183},  {'=', 0x8181},  {'>', 0x8184}, {'?', 0x8148}, {'@', 0x8197}, {'[', 0x816D},
      {'\\', 0x818F}, {']', 0x816E},  {'^', 0x814F}, {'_', 0x8151}, {'`', 0x8165}, {'{', 0x816F},
      {'|', 0x8162},  {'}', 0x8170},  {'~', 0x8150},
  };
  for (const row& r : rows) EXPECT_EQ(to_full_width(r.c), r.code) << r.c;
}

TEST(to_full_width, leaves_every_other_value_as_it_is) {
  // 0x1F and 0x7F border the printable range on either side; 0x100 no longer fits a byte.
  for (int c : {0x00, 0x1F, 0x7F, 0x80, 0x82, 0xA0, 0xFF, 0x100}) EXPECT_EQ(to_full_width(c), c);
}
