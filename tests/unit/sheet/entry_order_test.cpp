#include "sheet/entry_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "base/tokens.h"
#include "unit_support.h"

namespace {

std::vector<std::string> ordered(std::vector<std::string> texts) {
  std::vector<std::string_view> views(texts.begin(), texts.end());
  order_entries(views);
  return {views.begin(), views.end()};
}

}  // namespace

TEST(order_entries, sorts_bytes_unsigned_with_a_prefix_first) {
  EXPECT_EQ(ordered({"CBA1AQ/1", "CBA1AQ", "ZZ8AQ", "", "K6DQ"}),
            (std::vector<std::string>{"", "CBA1AQ", "CBA1AQ/1", "K6DQ", "ZZ8AQ"}));
  // Bytes above 0x7F sort after ASCII; an embedded zero byte sorts after the end.
  EXPECT_EQ(ordered({"\x82\x62", "z", std::string("A\0", 2), "A"}),
            (std::vector<std::string>{"A", std::string("A\0", 2), "z", "\x82\x62"}));
  // Entries longer than the eight-byte prefix are told apart by the rest.
  EXPECT_EQ(ordered({"CBA1AQ/10", "CBA1AQ/1 C", "CBA1AQ/1", "CBA1AQ/1 P", "CBA1AQ P", "CBA1AQ C"}),
            (std::vector<std::string>{"CBA1AQ C", "CBA1AQ P", "CBA1AQ/1", "CBA1AQ/1 C",
                                      "CBA1AQ/1 P", "CBA1AQ/10"}));
}

TEST(order_entries, puts_any_arrangement_in_the_written_order) {
  using namespace std::string_literals;
  // Each list is in the order the sheet needs, worked out by hand: bytes
  // compare as unsigned values, a proper prefix goes first.
  const std::vector<std::vector<std::string>> orders = {
      // 0x7F and above after ASCII; 0xFF last of all.
      {"\x01", "0", "Z", "z", "~", "\x7F", "\x80", "\x81\x40", "\x82\x60", "\x9F\xFC", "\xE0\x40",
       "\xFC\xFC", "\xFF"},
      // A zero byte after the end of a shorter entry, before every other byte.
      {"A", "A\0"s, "A\0\0"s, "A\x01", "A ", "A/", "AA", "A\x82\x60"},
      // Prefixes around the eight and sixteen bytes a word and a record hold.
      {"", "ABCDEFG", "ABCDEFGH", "ABCDEFGH ", "ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMNOP",
       "ABCDEFGHIJKLMNOPQ", "ABCDEFGHIJKLMNOPQ\x80", "ABCDEFGHIJKLMNOQ", "ABCDEFGI"},
      // Entries apart only late, by a byte above 0x7F against one below.
      {"QQQQQQQQQQQQQQQQQQ1", "QQQQQQQQQQQQQQQQQQz", "QQQQQQQQQQQQQQQQQQ\x82\x4F",
       "QQQQQQQQQQQQQQQQQQ\xFF"},
      // Call keys with and without a mode and a portable part; equal ones side by side.
      {"", "CBA1AQ", "CBA1AQ", "CBA1AQ C", "CBA1AQ C", "CBA1AQ P", "CBA1AQ/1", "CBA1AQ/1 C", "K6DQ",
       "K6DQ", "ZZ8AQ"},
  };
  std::mt19937 random(11);
  for (std::size_t n = 0; n < orders.size(); ++n) {
    const std::vector<std::string>& order = orders[n];
    SCOPED_TRACE("list " + std::to_string(n));
    for (const std::vector<std::string>& a : arrangements_of(order, random))
      EXPECT_EQ(ordered(a), order);
  }
}

TEST(same_station, compares_call_key_and_mode) {
  struct row {
    const char* a;
    const char* b;
    bool same;
  };
  const row rows[] = {
      {"CBA1AQ", "CBA1AQ", true},
      {"CBA1AQ", "CBA1AQ/1", false},
      {"CBA1AQ C", "CBA1AQ C", true},
      {"CBA1AQ C", "CBA1AQ P", false},  // another mode is another station
      {"CBA1AQ C", "CBA1AQ", false},
      {"", "", true},
      {" C", "C", true},                   // tokens, not bytes, decide
      {"CBA1AQ C X", "CBA1AQ C Y", true},  // a third token is not looked at
  };
  for (const row& r : rows) EXPECT_EQ(same_station(r.a, r.b), r.same) << r.a << " | " << r.b;
}

TEST(same_station, agrees_with_comparing_token_copies_on_random_entries) {
  // Entries around the eight-byte steps, blanks anywhere, keys that end at,
  // before and after the point where two entries part.
  std::mt19937 random(5);
  const char alphabet[] = {'A', 'A', 'B', ' ', '/'};
  for (int round = 0; round < 20000; ++round) {
    std::string a(random() % 20, ' ');
    for (char& c : a) c = alphabet[random() % 5];
    std::string b = a.substr(0, random() % (a.size() + 1));
    for (std::size_t extra = random() % 4; extra > 0; --extra) b += alphabet[random() % 5];
    const bool expected = std::string(nth_token(a, 1)) == std::string(nth_token(b, 1)) &&
                          std::string(nth_token(a, 2)) == std::string(nth_token(b, 2));
    ASSERT_EQ(same_station(a, b), expected) << "'" << a << "' vs '" << b << "'";
  }
}
