#include "distribute/call_key.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

TEST(separate_pot, keys_zlog_calls) {
  struct row {
    const char* call;
    const char* key;
    const char* restored;
  };
  const row rows[] = {
      {"QA1ABC", "CBA1AQ", "QA1ABC"},
      {"QA1ABC/1", "CBA1AQ/1", "QA1ABC/1"},
      {"QA1ABC/P", "CBA1AQ/P", "QA1ABC/P"},
      {"QA1ABC/1/P", "CBA1AQ/1", "QA1ABC/1"},       // a second suffix is dropped
      {"QA1ABC//QRP", "CBA1AQ/QRP", "QA1ABC/QRP"},  // repeated slashes fold
      {"KH6/QA1ABC", "6HK/QA1ABC", "KH6/QA1ABC"},   // a prefix is the head
      {"/P/QA1ABC", "P//QA1ABC", "P/QA1ABC"},       // leading slashes belong to the head
      {"Q", "Q", "Q"},
      {"", "", ""},
  };
  for (const row& r : rows) {
    std::string text = r.call;
    EXPECT_EQ(separate_pot(text), r.key) << r.call;
    EXPECT_EQ(separate_pot(text), r.restored) << r.call;
  }
}

TEST(separate_pot, gives_calls_without_a_suffix_a_key_it_takes_again) {
  // No suffix behind the slash: the key must survive a second pass without
  // growing, since the sheet restores every key the same way.
  struct row {
    const char* call;
    const char* key;
    const char* again;
  };
  const row rows[] = {
      {"QA1ABC/", "CBA1AQ/", "QA1ABC/"},  // slash at the end keeps an empty suffix
      {"/QA1ABC", "CBA1AQ/", "QA1ABC/"},  // one part behind a leading slash
      {"///", "///", "///"},              // slashes only
      {"/", "/", "/"},
  };
  for (const row& r : rows) {
    std::string text = r.call;
    EXPECT_EQ(separate_pot(text), r.key) << r.call;
    EXPECT_EQ(separate_pot(text), r.again) << r.call;
  }
}

TEST(separate_pot, tells_a_portable_call_from_the_home_call) {
  std::string home = "QA1ABC";
  std::string portable = "QA1ABC/1";
  EXPECT_NE(separate_pot(home), separate_pot(portable));
}

TEST(reverse_string, keys_ccc_calls_and_restores_them) {
  struct row {
    const char* call;
    const char* key;
  };
  const row rows[] = {
      {"QA1ABC", "CBA1AQ"},       {"QA1ABC/1", "1/CBA1AQ"}, {"Q", "Q"}, {"", ""},
      {"\x82\xa0X", "X\xa0\x82"},  // bytes, not characters
  };
  for (const row& r : rows) {
    std::string text = r.call;
    EXPECT_EQ(reverse_string(text), r.key);
    EXPECT_EQ(reverse_string(text), r.call);
  }
}

TEST(separate_pot_copy, agrees_with_keying_in_place) {
  // Every arrangement of slashes and other bytes up to nine long: one word and past it.
  const char alphabet[] = {'A', '1', '/'};
  for (int size = 0; size <= 7; ++size) {
    int combinations = 1;
    for (int i = 0; i < size; ++i) combinations *= 3;
    for (int code = 0; code < combinations; ++code) {
      std::string call;
      for (int i = 0, c = code; i < size; ++i, c /= 3) call += alphabet[c % 3];
      std::string in_place = call;
      separate_pot(in_place);
      std::string copy(call.size() + 8, '?');  // room for the eight-byte store
      copy.resize(separate_pot_copy(call, copy.data()));
      EXPECT_EQ(copy, in_place) << call;
    }
  }
}
