#include "base/qso_place.h"

#include <gtest/gtest.h>

// A band past MAX_ENTRIES names no duplicate: its places are let go as it goes
// over, and the other bands' places and the log's order are kept.
TEST(qso_places, keep_no_place_for_a_band_past_the_limit) {
  std::int64_t line = 0;
  qso_places places;
  for (std::size_t i = 0; i < MAX_ENTRIES; ++i) {
    ++line;
    places.note(0, line);
  }
  ASSERT_EQ(places.of_band[0].size(), MAX_ENTRIES);
  EXPECT_EQ(places.of_band[0].back().where, static_cast<std::int64_t>(MAX_ENTRIES));
  ++line;
  places.note(0, line);
  ++line;
  places.note(1, line);
  ++line;
  places.note(0, line);
  EXPECT_TRUE(places.of_band[0].empty());
  EXPECT_EQ(places.of_band[0].capacity(), 0u);
  ASSERT_EQ(places.of_band[1].size(), 1u);
  EXPECT_EQ(places.of_band[1][0].where, static_cast<std::int64_t>(MAX_ENTRIES) + 2);
  EXPECT_EQ(places.of_band[1][0].order, static_cast<std::int64_t>(MAX_ENTRIES) + 1);
  EXPECT_EQ(places.taken, static_cast<std::int64_t>(MAX_ENTRIES) + 3);
}
