#include "sheet/sheet_pool.h"

#include <gtest/gtest.h>

#include "base/failure.h"
#include "log/qso_sink.h"
#include "unit_support.h"

namespace {

// Bands as the distribution leaves them, built one after the other through a
// pool of `helpers`, as a run builds them; each band's file after it, the
// stations and the carry as they go, and how the run ended.
struct pool_run {
  std::vector<std::string> files;
  std::vector<std::int16_t> stations;
  std::int16_t carry = 0;
  std::string failure;
};

pool_run run_pool(const std::vector<std::vector<std::string>>& entries, int helpers,
                  const sheet_layout& layout, sheet_pool::preparer prepare = prepare_sheet,
                  int* helpers_left = nullptr) {
  std::array<band_file, BAND_COUNT> bands;
  const int count = static_cast<int>(entries.size());
  input_file none;
  std::vector<char> staging;
  for (int b = 0; b < count; ++b) {
    band_file& band = bands[static_cast<std::size_t>(b)];
    band.name = std::string(1, 'B').append(BANDS[b].extension);
    EXPECT_TRUE(create_output(band.file, band.name, none));
    for (const std::string& e : entries[static_cast<std::size_t>(b)]) add_entry(band, e);
    EXPECT_TRUE(write_pending(band, staging));
  }
  pool_run result;
  sheet_carry carry;
  sheet_workspace work;
  try {
    crew threads(helpers);
    sheet_pool pool(bands, count, layout, threads, helpers, prepare);
    for (int b = 0; b < count; ++b)
      if (bands[static_cast<std::size_t>(b)].lines > 0)
        result.stations.push_back(pool.build(b, carry, work));
    if (helpers_left != nullptr) *helpers_left = threads.size();
  } catch (const run_failure& f) {
    result.failure = f.message;
  }
  for (int b = 0; b < count; ++b)
    result.files.push_back(test_support::read_file(bands[static_cast<std::size_t>(b)].name));
  result.carry = carry.column_count;
  return result;
}

std::vector<std::string> calls(int count, int step, const std::string& mode) {
  std::vector<std::string> entries;
  for (int i = 0; i < count; ++i) {
    std::string entry = "K";
    entry.append(std::to_string(i * step % (count / 2 + 1))).append(mode);
    entries.push_back(entry);
  }
  return entries;
}

struct sheet_pool_test : in_fresh_dir {};

}  // namespace

TEST_F(sheet_pool_test, writes_every_sheet_as_the_run_alone_writes_it) {
  // Bands a helper takes, one whose first station opens no group and so
  // takes its line from the carry, one with an entry too long for a record,
  // an empty one, and last one over the entry limit.
  std::vector<std::string> carried = calls(3000, 7, " C");
  carried.push_back(" S");
  std::vector<std::string> with_long = calls(2000, 3, " C");
  with_long.push_back(std::string(30, 'Q').append(" C"));
  const std::vector<std::vector<std::string>> bands = {
      calls(6000, 11, " C"), carried, calls(5000, 13, " P"), with_long, {}, calls(4000, 17, " C"),
      calls(10001, 1, " C")};
  const sheet_layout layout{8, 9, key_rule::portable_suffix, true};
  const pool_run alone = run_pool(bands, 0, layout);
  EXPECT_EQ(alone.failure, "read_file: Over MAX_LINE\n");
  ASSERT_EQ(alone.stations.size(), 5u);
  for (const int helpers : {1, 3}) {
    const pool_run helped = run_pool(bands, helpers, layout);
    EXPECT_EQ(helped.failure, alone.failure) << helpers;
    EXPECT_EQ(helped.stations, alone.stations) << helpers;
    EXPECT_EQ(helped.carry, alone.carry) << helpers;
    ASSERT_EQ(helped.files.size(), alone.files.size());
    for (std::size_t b = 0; b < alone.files.size(); ++b)
      EXPECT_TRUE(helped.files[b] == alone.files[b]) << helpers << " helpers, band " << b;
  }
}

namespace {

// As prepare_sheet, but memory runs out for a band of 5000 entries.
void short_of_memory(band_file& band, const sheet_layout& layout, prepared_sheet& sheet) {
  if (band.records.size() == 5000) throw std::bad_alloc();
  prepare_sheet(band, layout, sheet);
}

}  // namespace

TEST_F(sheet_pool_test, builds_the_rest_alone_once_memory_ran_out) {
  const std::vector<std::vector<std::string>> bands = {calls(6000, 11, " C"), calls(5000, 13, " P"),
                                                       calls(4000, 17, " C"), calls(3000, 7, " C")};
  const sheet_layout layout{8, 9, key_rule::portable_suffix, true};
  const pool_run alone = run_pool(bands, 0, layout);
  ASSERT_EQ(alone.stations.size(), 4u);
  int helpers_left = -1;
  const pool_run helped = run_pool(bands, 3, layout, short_of_memory, &helpers_left);
  EXPECT_EQ(helped.failure, "");
  EXPECT_EQ(helped.stations, alone.stations);
  EXPECT_TRUE(helped.files == alone.files);
  // The helpers gave back what they held, so that the run alone has it.
  EXPECT_EQ(helpers_left, 0);
}
