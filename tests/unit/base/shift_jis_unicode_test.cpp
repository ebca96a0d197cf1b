#include "base/shift_jis_unicode.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Every character of `text` in turn.
std::u32string decoded(std::string_view text) {
  std::u32string codes;
  for (std::size_t at = 0; at < text.size();) {
    const shift_jis_char c = read_shift_jis(text, at);
    codes.push_back(c.code);
    at += c.size;
  }
  return codes;
}

}  // namespace

TEST(read_shift_jis, reads_the_character_at_a_byte) {
  struct row {
    const char* bytes;
    char32_t code;
    std::size_t size;
  };
  const row rows[] = {
      {"A", U'A', 1},
      {"~", U'~', 1},
      {"\\", U'\\', 1},        // 0x5C is the backslash, as the code page has it
      {"\xB1", U'\uFF71', 1},  // half-width katakana a
      {"\xA1", U'\uFF61', 1},  // first and last of the half-width range
      {"\xDF", U'\uFF9F', 1},
      {"\x82\xA0", U'\u3042', 2},  // hiragana a
      {"\x82\x60", U'\uFF21', 2},  // full-width A, as a group heading has it
      {"\x83\x41", U'\u30A2', 2},  // katakana a
      {"\x88\x9F", U'\u4E9C', 2},  // the first kanji
      {"\xEA\xA4", U'\u7199', 2},  // the last kanji of JIS X 0208
      {"\x81\x40", U'\u3000', 2},  // full-width space: the heading of a blank
      {"\x81\x7C", U'\uFF0D', 2},  // full-width minus: the code page's own choice
      {"\x81\x80", U'\u00F7', 2},  // the first trail after the gap at 0x7F
      {"\x81\xFC", U'\u25EF', 2},  // the last trail
      {"\x87\x40", U'\u2460', 2},  // the code page's circled digits
      {"\xFA\x40", U'\u2170', 2},  // and its small roman numerals
      {"\xFC\x4B", U'\u9ED1', 2},  // the last lead's last character
      {"\x82\x20", U'\uFFFD', 1},  // a blank is no trail
      {"\x81\x7F", U'\uFFFD', 1},  // nor is 0x7F
      {"\x85\x40", U'\uFFFD', 1},  // a pair in range that the code page leaves empty
      {"\x82", U'\uFFFD', 1},      // a lead byte at the end
      {"\x80", U'\uFFFD', 1},      // bytes that start no character
      {"\xA0", U'\uFFFD', 1},
      {"\xFD", U'\uFFFD', 1},
      {"\xFF", U'\uFFFD', 1},
      {"\x1F", U'\uFFFD', 1},  // control bytes are shown as none
      {"\x7F", U'\uFFFD', 1},
  };
  for (const row& r : rows) {
    const std::string bytes = r.bytes;
    const shift_jis_char c = read_shift_jis(bytes, 0);
    EXPECT_EQ(c.code, r.code) << bytes;
    EXPECT_EQ(c.size, r.size) << bytes;
  }
  // The NUL byte, which a C string cannot hold.
  EXPECT_EQ(read_shift_jis(std::string(1, '\0'), 0).code, U'\uFFFD');
}

TEST(read_shift_jis, reads_the_byte_after_a_broken_lead_afresh) {
  EXPECT_EQ(decoded("\x82 A"), U"\uFFFD A");
  EXPECT_EQ(decoded("\x85\x41"), U"\uFFFDA");
  // The second lead is a lead again, and pairs with what follows it.
  EXPECT_EQ(decoded("\x85\x82\xA0"), U"\uFFFD\u3042");
  EXPECT_EQ(decoded("QA1\x82\xA0\xB1/3"), U"QA1\u3042\uFF71/3");
}

TEST(append_utf8, writes_one_to_four_bytes) {
  struct row {
    char32_t code;
    const char* bytes;
  };
  const row rows[] = {
      {U'A', "A"},
      {0xE9, "\xC3\xA9"},
      {0x7FF, "\xDF\xBF"},  // the last of two bytes, the first of three
      {0x800, "\xE0\xA0\x80"},
      {0x3042, "\xE3\x81\x82"},
      {0xFFFD, "\xEF\xBF\xBD"},
      {0x1F600, "\xF0\x9F\x98\x80"},
  };
  for (const row& r : rows) {
    std::string out = "x";
    append_utf8(out, r.code);
    EXPECT_EQ(out, std::string("x") + r.bytes) << static_cast<unsigned>(r.code);
  }
}

TEST(utf8_of_shift_jis, reads_every_character_in_turn) {
  struct row {
    const char* bytes;
    const char* utf8;
  };
  const row rows[] = {
      {"JA1ABC/1", "JA1ABC/1"},
      {"", ""},
      // hiragana a, half-width katakana a, a kanji whose trail is 0x5C (表):
      // the trail is half of the character, no backslash.
      {"\x82\xA0\xB1\x95\x5C", "\xE3\x81\x82\xEF\xBD\xB1\xE8\xA1\xA8"},
      {"A\tB",
       "A\xEF\xBF\xBD"
       "B"},  // a control byte is shown as none
      {"\x85\x41",
       "\xEF\xBF\xBD"
       "A"},                       // a broken pair: its trail read afresh
      {"Q\x82", "Q\xEF\xBF\xBD"},  // a lead byte at the end
  };
  for (const row& r : rows) EXPECT_EQ(utf8_of_shift_jis(r.bytes), r.utf8) << r.bytes;
}
