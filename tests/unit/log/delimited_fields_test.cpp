#include "log/delimited_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(split_delimited, splits_at_the_separator_and_unquotes) {
  struct row {
    std::string text;
    char separator;
    std::vector<std::string> fields;
  };
  const row rows[] = {
      {"Call,Freq,Mode", ',', {"Call", "Freq", "Mode"}},
      {"JA1AAA;14,057;CW", ';', {"JA1AAA", "14,057", "CW"}},     // a decimal comma is no separator
      {"JA1AAA\t\t7,030\t", '\t', {"JA1AAA", "", "7,030", ""}},  // empty fields count
      {" JA1AAA , CW ", ',', {"JA1AAA", "CW"}},                  // the gaps around a field go
      {"\tJA1AAA\t, CW", ',', {"JA1AAA", "CW"}},                 // a tab is a gap in a CSV
      {"\"Smith, John\",JA1AAA", ',', {"Smith, John", "JA1AAA"}},
      {"\"say \"\"hi\"\"\",x", ',', {"say \"hi\"", "x"}},  // "" inside quotes is one quote
      {"\"\",x", ',', {"", "x"}},
      {" \" JA1AAA \" ,x", ',', {" JA1AAA ", "x"}},   // blanks inside the quotes are kept
      {"\"14\" MHz,x", ',', {"14 MHz", "x"}},         // kept behind the closing quote
      {"ab\"c,d", ',', {"ab\"c", "d"}},               // a quote inside a field is a byte
      {"\"never closed,x", ',', {"never closed,x"}},  // runs to the row's end
      {"", ',', {""}},
      {"a;b,c", ',', {"a;b", "c"}},  // only the one separator splits
  };
  std::string held;
  std::vector<std::string_view> fields;
  for (const row& r : rows) {
    split_delimited(r.text, r.separator, held, fields);
    EXPECT_EQ(std::vector<std::string>(fields.begin(), fields.end()), r.fields) << r.text;
  }
}

}  // namespace
