#include "log/zlog_saved_qso.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A record whose every string is empty: it fits, whatever the test then puts in.
std::string blank_record() { return std::string(ZLOG_QSO_SIZE, '\0'); }

}  // namespace

TEST(zlog_lengths_fit, holds_each_string_to_its_own_field) {
  // Where each string's length byte stands and the most it may say.
  struct row {
    std::size_t at, size;
    const char* field;
  };
  const row rows[] = {
      {8, 12, "call"},        {21, 30, "exchange sent"},      {52, 30, "exchange received"},
      {95, 30, "multiplier"}, {126, 30, "second multiplier"}, {160, 14, "operator"},
      {175, 64, "memo"},
  };
  EXPECT_TRUE(zlog_lengths_fit(blank_record().data()));
  for (const row& r : rows) {
    std::string record = blank_record();
    record[r.at] = static_cast<char>(r.size);
    EXPECT_TRUE(zlog_lengths_fit(record.data())) << r.field << " filled to its end";
    record[r.at] = static_cast<char>(r.size + 1);
    EXPECT_FALSE(zlog_lengths_fit(record.data())) << r.field << " one past its end";
  }
}

TEST(zlog_indexes_fit, takes_only_the_bands_and_modes_zlog_writes) {
  struct row {
    unsigned band, mode;
    bool fits;
  };
  const row rows[] = {
      {0, 0, true},      {15, 7, true},  // the last of each
      {16, 0, false},    {0, 8, false},  // one past
      {255, 255, false},
  };
  for (const row& r : rows) {
    std::string record = blank_record();
    record[93] = static_cast<char>(r.band);
    record[92] = static_cast<char>(r.mode);
    EXPECT_EQ(zlog_indexes_fit(record.data()), r.fits) << r.band << " " << r.mode;
  }
}
