#include "sheet/record_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

bool before(const entry_record& a, const entry_record& b) {
  return a.high != b.high ? a.high < b.high : a.low < b.low;
}

// Entries of `count` texts made by `make` from a random number, as records.
template <typename F>
std::vector<entry_record> records_of(std::size_t count, F make) {
  std::mt19937 random(7);
  std::vector<entry_record> records;
  for (std::size_t i = 0; i < count; ++i) records.push_back(record_of(make(random())));
  return records;
}

std::string letters(unsigned n, int size) {
  std::string text;
  for (int i = 0; i < size; ++i, n /= 26) text.push_back(static_cast<char>('A' + n % 26));
  return text;
}

}  // namespace

TEST(record_order_test, orders_as_a_comparison_sort_does) {
  struct order_case {
    const char* name;
    std::vector<entry_record> records;
  };
  const std::vector<order_case> cases = {
      {"call_keys", records_of(10000, [](unsigned n) { return letters(n, 3) + "1AJ C"; })},
      {"few", records_of(20, [](unsigned n) { return letters(n, 4); })},
      {"one_more_than_few", records_of(25, [](unsigned n) { return letters(n, 4); })},
      // One long run sharing its first three bytes, and one byte all share.
      {"shared_start", records_of(5000, [](unsigned n) { return "QQQ" + letters(n, 6); })},
      {"shared_second_byte", records_of(3000, [](unsigned n) { return "A/" + letters(n, 5); })},
      // A key that is a prefix of another, and keys that are all blanks or none.
      {"prefixes", records_of(4000, [](unsigned n) { return letters(n, 1 + n % 14); })},
      {"empty_and_blank", records_of(200, [](unsigned n) { return std::string(n % 4, ' '); })},
      {"bytes_above_127",
       records_of(3000,
                  [](unsigned n) { return std::string(1, static_cast<char>(n)) + "\x82\x4f"; })},
  };
  for (const order_case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<entry_record> ordered = c.records;
    std::vector<entry_record> spare(ordered.size());
    order_records(ordered.data(), ordered.size(), spare.data());
    std::vector<entry_record> expected = c.records;
    std::sort(expected.begin(), expected.end(), before);
    ASSERT_EQ(ordered.size(), expected.size());
    for (std::size_t i = 0; i < ordered.size(); ++i)
      ASSERT_TRUE(same_record(ordered[i], expected[i])) << "at " << i;
  }
}
