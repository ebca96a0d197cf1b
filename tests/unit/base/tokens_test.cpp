#include "base/tokens.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

TEST(nth_token, picks_blank_separated_tokens) {
  struct row {
    const char* text;
    int n;
    const char* token;
  };
  const row rows[] = {
      {"  AB  CD ", 1, "AB"},
      {"  AB  CD ", 2, "CD"},
      {"  AB  CD ", 3, ""},          // past the last token: empty
      {"", 1, ""},                   // empty text
      {"   ", 1, ""},                // blanks only
      {"AB\tCD EF\n", 1, "AB\tCD"},  // a tab belongs to its token
      {"AB\tCD EF\n", 2, "EF\n"},    // so does the line feed
      {"CBA1AQ", 0, ""},             // numbers below 1 give an empty token
      {"CBA1AQ", -3, ""},
      {"A B C D E", 5, "E"},
  };
  for (const row& r : rows) EXPECT_EQ(nth_token(r.text, r.n), r.token) << r.text << " #" << r.n;
}

TEST(nth_token, views_into_the_text_even_when_empty) {
  const std::string text = "KEY M";
  EXPECT_EQ(nth_token(text, 2).data(), text.data() + 4);
  const std::string_view past = nth_token(text, 3);
  EXPECT_GE(past.data(), text.data());
  EXPECT_LE(past.data(), text.data() + text.size());
}

TEST(nth_token, agrees_with_a_byte_walk_on_random_texts) {
  // Long runs cross the eight-byte steps and the 32- and 64-byte windows; 0xA0
  // differs from a blank in its top bit only, and 0x00 is an ordinary byte.
  const std::string alphabet("  \xa0\x00A\t\x80\xff", 8);
  std::mt19937 random(11);
  for (int round = 0; round < 3000; ++round) {
    std::string text(random() % 150, ' ');
    for (char& c : text) c = alphabet[random() % alphabet.size()];
    std::vector<std::string> tokens;
    std::string current;
    for (char c : text) {
      if (c != ' ') {
        current += c;
      } else if (!current.empty()) {
        tokens.push_back(current);
        current.clear();
      }
    }
    if (!current.empty()) tokens.push_back(current);
    for (int n = 1; n <= 30; ++n) {
      const std::string expected = n <= static_cast<int>(tokens.size()) ? tokens[n - 1] : "";
      ASSERT_EQ(nth_token(text, n), expected) << "round " << round << " #" << n;
    }
    const std::size_t blank = text.find(' ');
    ASSERT_EQ(find_blank(text), blank == std::string::npos ? text.size() : blank);
  }
}
