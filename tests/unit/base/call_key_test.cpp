#include "base/call_key.h"

#include <gtest/gtest.h>

#include <string>

#include "log/qso_sink.h"

namespace {

std::string key_of(key_rule rule, const std::string& call) {
  std::string out(call.size() + 8, '?');  // room for the eight-byte store
  out.resize(make_key(rule, call, out.data()));
  return out;
}

}  // namespace

TEST(make_key, keys_calls_and_gives_them_back_by_the_same_rule) {
  struct row {
    key_rule rule;
    const char* call;
    const char* key;
    const char* restored;
  };
  constexpr key_rule P = key_rule::portable_suffix;
  constexpr key_rule R = key_rule::reversed;
  const row rows[] = {
      {P, "QA1ABC", "CBA1AQ", "QA1ABC"},
      {P, "QA1ABC/1", "CBA1AQ/1", "QA1ABC/1"},
      {P, "QA1ABC/1/P", "CBA1AQ/1", "QA1ABC/1"},       // a second suffix is dropped
      {P, "QA1ABC//QRP", "CBA1AQ/QRP", "QA1ABC/QRP"},  // repeated slashes fold
      {P, "KH6/QA1ABC", "6HK/QA1ABC", "KH6/QA1ABC"},   // a prefix is the head
      {P, "/P/QA1ABC", "P//QA1ABC", "P/QA1ABC"},       // leading slashes belong to the head
      {P, "QA1ABC/", "CBA1AQ/", "QA1ABC/"},            // an empty suffix stays empty
      {P, "/QA1ABC", "CBA1AQ/", "QA1ABC/"},
      {P, "///", "///", "///"},
      {P, "Q", "Q", "Q"},
      {P, "", "", ""},
      {P, "QA1ABCDEFGHIJ", "JIHGFEDCBA1AQ", "QA1ABCDEFGHIJ"},  // longer than one word
      {R, "QA1ABC/1", "1/CBA1AQ", "QA1ABC/1"},
      {R, "\x82\xa0X", "X\xa0\x82", "\x82\xa0X"},  // bytes, not characters
      {R, "", "", ""},
  };
  for (const row& r : rows) {
    const std::string key = key_of(r.rule, r.call);
    EXPECT_EQ(key, r.key) << r.call;
    EXPECT_EQ(key_of(r.rule, key), r.restored) << r.call;
  }
}

TEST(make_key, agrees_with_keying_in_place_for_every_short_arrangement) {
  // Every arrangement of slashes and other bytes up to nine long: within one
  // word and past it.
  const char alphabet[] = {'A', '1', '/'};
  for (int size = 0; size <= 9; ++size) {
    int combinations = 1;
    for (int i = 0; i < size; ++i) combinations *= 3;
    for (int code = 0; code < combinations; ++code) {
      std::string call;
      for (int i = 0, c = code; i < size; ++i, c /= 3) call += alphabet[c % 3];
      std::string in_place = call;
      in_place.resize(portable_key_in_place(in_place.data(), in_place.size()));
      ASSERT_EQ(key_of(key_rule::portable_suffix, call), in_place) << call;
    }
  }
}

TEST(short_entry_record, is_the_record_of_the_entry_the_rule_makes) {
  // Every call length the fast path takes, with modes of every length that
  // still fits a record beside it, and none.
  const std::string calls = "QA1ABCDE";
  const std::string modes = "SSTVMSK144FT8XY";
  for (const key_rule key : {key_rule::portable_suffix, key_rule::reversed})
    for (std::size_t n = 1; n <= 8; ++n)
      for (std::size_t m = 0; n + 1 + m <= RECORD_TEXT; ++m) {
        const std::string_view call(calls.data(), n), mode(modes.data(), m);
        entry_record r;
        std::size_t size = 0;
        ASSERT_TRUE(short_entry_record(key, call, mode, r, size)) << call << " " << mode;
        const ruled_entry entry(key, call, mode);
        EXPECT_EQ(size, entry.text().size()) << call << " " << mode;
        EXPECT_TRUE(same_record(r, record_of(entry.text()))) << call << " " << mode;
      }
  // A mode too long to stand beside the call in a record goes by the rule.
  entry_record r;
  std::size_t size = 0;
  EXPECT_FALSE(short_entry_record(key_rule::reversed, "QA1ABCDE", "SSTVMSK", r, size));
}

TEST(short_entry_record, splits_a_call_at_its_slash_as_the_rule_does) {
  // Every call of one to eight bytes of a letter, a digit and slashes: what
  // the word-made key takes must be the rule's entry, and a call with one
  // slash after its first byte must be taken.
  const char alphabet[] = {'A', '1', '/'};
  int taken_with_slash = 0;
  for (std::size_t n = 1; n <= 8; ++n) {
    int combinations = 1;
    for (std::size_t i = 0; i < n; ++i) combinations *= 3;
    for (int code = 0; code < combinations; ++code) {
      std::string call;
      for (std::size_t i = 0, c = static_cast<std::size_t>(code); i < n; ++i, c /= 3)
        call += alphabet[c % 3];
      const std::size_t slash = call.find('/');
      const bool one_slash_after_head =
          slash != std::string::npos && slash > 0 && call.find('/', slash + 1) == std::string::npos;
      for (const std::string_view mode : {"", "CW"}) {
        entry_record r;
        std::size_t size = 0;
        const bool taken = short_entry_record(key_rule::portable_suffix, call, mode, r, size);
        if (slash != std::string::npos) {
          EXPECT_EQ(taken, one_slash_after_head) << call;
        }
        if (!taken) continue;
        taken_with_slash += slash != std::string::npos;
        const ruled_entry entry(key_rule::portable_suffix, call, mode);
        EXPECT_EQ(size, entry.text().size()) << call << " " << mode;
        EXPECT_TRUE(same_record(r, record_of(entry.text()))) << call << " " << mode;
      }
    }
  }
  EXPECT_GT(taken_with_slash, 0);
}
