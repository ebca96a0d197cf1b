#include "sheet/record_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "unit_support.h"

namespace {

using namespace std::string_literals;

// The entries in the order order_records gives their records.
std::vector<std::string> ordered(const std::vector<std::string>& entries) {
  std::vector<entry_record> records;
  for (const std::string& e : entries) records.push_back(record_of(e));
  std::vector<entry_record> spare(records.size());
  order_records(records.data(), records.size(), spare.data());
  std::vector<std::string> out;
  record_text room;
  for (const entry_record& r : records) out.emplace_back(room.spell(r));
  return out;
}

// `count` entries made by `make` from a random number.
template <typename F>
std::vector<std::string> entries_of(std::size_t count, F make) {
  std::mt19937 random(7);
  std::vector<std::string> entries;
  for (std::size_t i = 0; i < count; ++i) entries.push_back(make(random()));
  return entries;
}

std::string letters(unsigned n, int size) {
  std::string text;
  for (int i = 0; i < size; ++i, n /= 26) text.push_back(static_cast<char>('A' + n % 26));
  return text;
}

}  // namespace

TEST(record_order_test, puts_any_arrangement_in_the_written_order) {
  // Worked out by hand: bytes unsigned, a proper prefix first, a zero byte
  // after a shorter entry's end. The long list, more than a run short
  // enough to sort by moving records, is written by its first byte; some of
  // its entries share three bytes and differ past the eighth.
  const std::vector<std::string> few = {"",  " ", "A", "A\0"s,     "AB",
                                        "B", "z", "~", "\x82\x60", "\xFF"};
  const std::vector<std::vector<std::string>> groups = {
      {"", " ", " C"},
      {"0", "00", "0A"},
      {"A", "A\0"s, "A ", "A C", "A/1", "AA", "AAA", "AAA1AJ", "AAA1AJ C", "AAA1AJ F"},
      {"AAA1AJ/1", "AAA1AJ/1 C", "AAA1AJ/1 F", "AAB", "AB", "ABA"},
      {"B", "BA"},
      {"Z", "ZZZZZZZZZZZZZZZ"},
      {"a"},
      {"z"},
      {"~"},
      {"\x7F"},
      {"\x80"},
      {"\x82\x4F", "\x82\x60", "\x82\x60\x82\x61"},
      {"\xE0"},
      {"\xFF", "\xFF\xFF\xFF"},
  };
  std::vector<std::string> many;
  for (const std::vector<std::string>& g : groups) many.insert(many.end(), g.begin(), g.end());
  const std::vector<std::vector<std::string>> orders = {few, many};
  std::mt19937 random(3);
  for (std::size_t n = 0; n < orders.size(); ++n) {
    const std::vector<std::string>& order = orders[n];
    SCOPED_TRACE("list " + std::to_string(n));
    for (const std::vector<std::string>& a : arrangements_of(order, random))
      EXPECT_EQ(ordered(a), order);
  }
}

TEST(record_order_test, orders_many_records_as_their_entries_sort_as_strings) {
  // std::string compares bytes as unsigned values with a proper prefix
  // first, which is the order the records must take.
  struct order_case {
    const char* name;
    std::vector<std::string> entries;
  };
  const std::vector<order_case> cases = {
      {"call_keys", entries_of(10000, [](unsigned n) { return letters(n, 3) + "1AJ C"; })},
      {"few", entries_of(20, [](unsigned n) { return letters(n, 4); })},
      {"one_more_than_few", entries_of(25, [](unsigned n) { return letters(n, 4); })},
      // The most that are compared rather than counted, and one more.
      {"compared", entries_of(256, [](unsigned n) { return letters(n, 4) + "1AJ"; })},
      {"counted", entries_of(257, [](unsigned n) { return letters(n, 4) + "1AJ"; })},
      // One long run sharing its first three bytes, and one byte all share.
      {"shared_start", entries_of(5000, [](unsigned n) { return "QQQ" + letters(n, 6); })},
      {"shared_second_byte", entries_of(3000, [](unsigned n) { return "A/" + letters(n, 5); })},
      // A key that is a prefix of another, and keys that are all blanks or none.
      {"prefixes", entries_of(4000, [](unsigned n) { return letters(n, 1 + n % 14); })},
      {"empty_and_blank", entries_of(200, [](unsigned n) { return std::string(n % 4, ' '); })},
      {"bytes_above_127",
       entries_of(3000,
                  [](unsigned n) { return std::string(1, static_cast<char>(n)) + "\x82\x4f"; })},
  };
  for (const order_case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> expected = c.entries;
    std::sort(expected.begin(), expected.end());
    const std::vector<std::string> got = ordered(c.entries);
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], expected[i]) << "at " << i;
  }
}
