#include "distribute/call_key.h"

#include <gtest/gtest.h>

#include <string>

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
