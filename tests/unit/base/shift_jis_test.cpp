#include "base/shift_jis.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string_view>

TEST(is_kanji_lead, takes_the_two_lead_ranges_only) {
  // The ends of both ranges and the bytes just outside them; 0xA0 to 0xDF are
  // the one-byte katakana.
  struct row {
    unsigned char byte;
    bool lead;
  };
  const row rows[] = {
      {0x00, false}, {0x40, false}, {0x7F, false}, {0x80, false}, {0x81, true},
      {0x82, true},  {0x9F, true},  {0xA0, false}, {0xB1, false}, {0xDF, false},
      {0xE0, true},  {0xEA, true},  {0xFC, true},  {0xFD, false}, {0xFF, false},
  };
  for (const row& r : rows) EXPECT_EQ(is_kanji_lead(r.byte), r.lead) << int{r.byte};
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

TEST(upper_cased, copies_the_text_upper_cased_as_upper_ascii_does) {
  struct row {
    std::string_view text;
    std::string_view upper;
  };
  const row rows[] = {
      {"ja1abc/1", "JA1ABC/1"},
      {"\x82\x61x", "\x82\x61X"},  // the trail of a character stays as it is
      {"", ""},
      {{"a\0b", 3}, {"A\0B", 3}},  // every byte is copied, a NUL too
  };
  for (const row& r : rows) EXPECT_EQ(upper_cased(r.text), r.upper) << r.text;
}

TEST(to_full_width, maps_printable_ascii_to_its_full_width_code) {
  // Worked out from the JIS X 0208 layout, by row-cell: row 1 holds the
  // symbols, row 3 the digits from cell 16 and the letters from cells 33 and
  // 65. Shift_JIS leads row 1 with 0x81 and row 3 with 0x82; cell c trails as
  // 0x3F + c up to cell 63 and as 0x40 + c from 64 on, so 0x7F is skipped.
  // Where JIS X 0208 has no form of its own, the nearest: the quotation
  // marks for " ' and `, the minus sign for -, and the yen sign and the
  // overline, which 0x5C and 0x7E are in the JIS Roman set.
  struct row {
    char c;
    std::uint16_t code;
    const char* row_cell;
  };
  const row rows[] = {
      {' ', 0x8140, "1-1"},   {'!', 0x8149, "1-10"}, {'"', 0x8168, "1-41"}, {'#', 0x8194, "1-84"},
      {'$', 0x8190, "1-80"},  {'%', 0x8193, "1-83"}, {'&', 0x8195, "1-85"}, {'\'', 0x8166, "1-39"},
      {'(', 0x8169, "1-42"},  {')', 0x816A, "1-43"}, {'*', 0x8196, "1-86"}, {'+', 0x817B, "1-60"},
      {',', 0x8143, "1-4"},   {'-', 0x817C, "1-61"}, {'.', 0x8144, "1-5"},  {'/', 0x815E, "1-31"},
      {'0', 0x824F, "3-16"},  {'1', 0x8250, "3-17"}, {'2', 0x8251, "3-18"}, {'3', 0x8252, "3-19"},
      {'4', 0x8253, "3-20"},  {'5', 0x8254, "3-21"}, {'6', 0x8255, "3-22"}, {'7', 0x8256, "3-23"},
      {'8', 0x8257, "3-24"},  {'9', 0x8258, "3-25"}, {':', 0x8146, "1-7"},  {';', 0x8147, "1-8"},
      {'<', 0x8183, "1-67"},  {'=', 0x8181, "1-65"}, {'>', 0x8184, "1-68"}, {'?', 0x8148, "1-9"},
      {'@', 0x8197, "1-87"},  {'A', 0x8260, "3-33"}, {'B', 0x8261, "3-34"}, {'C', 0x8262, "3-35"},
      {'D', 0x8263, "3-36"},  {'E', 0x8264, "3-37"}, {'F', 0x8265, "3-38"}, {'G', 0x8266, "3-39"},
      {'H', 0x8267, "3-40"},  {'I', 0x8268, "3-41"}, {'J', 0x8269, "3-42"}, {'K', 0x826A, "3-43"},
      {'L', 0x826B, "3-44"},  {'M', 0x826C, "3-45"}, {'N', 0x826D, "3-46"}, {'O', 0x826E, "3-47"},
      {'P', 0x826F, "3-48"},  {'Q', 0x8270, "3-49"}, {'R', 0x8271, "3-50"}, {'S', 0x8272, "3-51"},
      {'T', 0x8273, "3-52"},  {'U', 0x8274, "3-53"}, {'V', 0x8275, "3-54"}, {'W', 0x8276, "3-55"},
      {'X', 0x8277, "3-56"},  {'Y', 0x8278, "3-57"}, {'Z', 0x8279, "3-58"}, {'[', 0x816D, "1-46"},
      {'\\', 0x818F, "1-79"}, {']', 0x816E, "1-47"}, {'^', 0x814F, "1-16"}, {'_', 0x8151, "1-18"},
      {'`', 0x8165, "1-38"},  {'a', 0x8281, "3-65"}, {'b', 0x8282, "3-66"}, {'c', 0x8283, "3-67"},
      {'d', 0x8284, "3-68"},  {'e', 0x8285, "3-69"}, {'f', 0x8286, "3-70"}, {'g', 0x8287, "3-71"},
      {'h', 0x8288, "3-72"},  {'i', 0x8289, "3-73"}, {'j', 0x828A, "3-74"}, {'k', 0x828B, "3-75"},
      {'l', 0x828C, "3-76"},  {'m', 0x828D, "3-77"}, {'n', 0x828E, "3-78"}, {'o', 0x828F, "3-79"},
      {'p', 0x8290, "3-80"},  {'q', 0x8291, "3-81"}, {'r', 0x8292, "3-82"}, {'s', 0x8293, "3-83"},
      {'t', 0x8294, "3-84"},  {'u', 0x8295, "3-85"}, {'v', 0x8296, "3-86"}, {'w', 0x8297, "3-87"},
      {'x', 0x8298, "3-88"},  {'y', 0x8299, "3-89"}, {'z', 0x829A, "3-90"}, {'{', 0x816F, "1-48"},
      {'|', 0x8162, "1-35"},  {'}', 0x8170, "1-49"}, {'~', 0x8150, "1-17"}};
  // Each printable character once, in order, so none is left out.
  ASSERT_EQ(std::size(rows), 95u);
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    ASSERT_EQ(rows[i].c, static_cast<char>(0x20 + i)) << "table out of order";
    EXPECT_EQ(to_full_width(static_cast<std::uint16_t>(rows[i].c)), rows[i].code)
        << rows[i].c << " (" << rows[i].row_cell << ")";
  }
  // Outside the printable range, every value comes back as it is.
  for (std::uint16_t c : {0x00, 0x09, 0x1F, 0x7F, 0x80, 0x82, 0xA0, 0xFF, 0x100, 0x8260, 0xFFFF})
    EXPECT_EQ(to_full_width(c), c) << c;
}

TEST(to_full_width, gives_every_printable_character_its_own_two_byte_code) {
  for (int c = 0x20; c <= 0x7E; ++c) {
    const std::uint16_t code = to_full_width(c);
    EXPECT_TRUE(is_kanji_lead(static_cast<unsigned char>(code >> 8))) << c;
    for (int d = 0x20; d < c; ++d) EXPECT_NE(to_full_width(d), code) << c << " " << d;
  }
}
