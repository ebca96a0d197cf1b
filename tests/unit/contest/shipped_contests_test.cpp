/*
 * Reads the contest definitions held as text in SHIPPED_CONTESTS and checks them against the
 * contest rules. One test parses each entry; the others look one up by file name and try its
 * points, periods, bands and received fields. Those go through find_shipped, whose null result
 * ends the test before the definition is used.
 */
#include "shipped_contests.h"

#include <gtest/gtest.h>

#include <string>

#include "contest/contest_definition.h"
#include "contest/contest_rules.h"

namespace {

// The pointer returned points into `kept`, so `kept` must outlive it and stay unassigned
// meanwhile. Null means either an unknown name or a text that failed to read.
const contest_definition* find_shipped(std::string_view name, definition_result& kept) {
  for (const shipped_contest& c : SHIPPED_CONTESTS)
    if (c.name == name) {
      kept = read_contest_definition(c.text, c.name);
      return std::get_if<contest_definition>(&kept);
    }
  return nullptr;
}

TEST(shipped_contests, read_without_error) {
  // The three the folder started with, at least.
  EXPECT_GE(SHIPPED_CONTESTS.size(), 3u);
  for (const shipped_contest& c : SHIPPED_CONTESTS) {
    const definition_result result = read_contest_definition(c.text, c.name);
    // ADD_FAILURE lets the loop go on, so one run reports every definition that fails.
    if (const auto* error = std::get_if<definition_error>(&result))
      ADD_FAILURE() << error_message(*error);
  }
}

TEST(shipped_contests, the_evening_party_scores_as_its_comments_say) {
  definition_result kept;
  const contest_definition* def = find_shipped("evening-cw-party.toml", kept);
  ASSERT_NE(def, nullptr);
  const std::string_view member[] = {"599", "123"}, none[] = {"579", "NM"};
  // The call alone earns 3 here, even without a member number.
  EXPECT_EQ(qso_points(*def, "DA0LKC", none), 3);
  EXPECT_EQ(qso_points(*def, "DL1ABC", member), 2);
  EXPECT_EQ(qso_points(*def, "DL1ABC", none), 1);
  // 20:00 to 21:00 at +02:00 is 18:00 to 19:00 UTC.
  EXPECT_TRUE(in_period(*def, 1, utc_minute(2025, 9, 17, 18, 0)));
  // The end minute is already outside the period.
  EXPECT_FALSE(in_period(*def, 1, utc_minute(2025, 9, 17, 19, 0)));
  EXPECT_FALSE(band_allowed(*def, 4));  // 21 MHz
}

TEST(shipped_contests, the_ja_contest_takes_the_area_numbers_of_the_list) {
  definition_result kept;
  const contest_definition* def = find_shipped("hanabi-night.toml", kept);
  ASSERT_NE(def, nullptr);
  // Stops the test before received[1] is indexed below.
  ASSERT_EQ(def->received.size(), 3u);
  // 47 prefectures, Ogasawara and Hokkaido's 14 subprefectures.
  EXPECT_EQ(def->received[1].codes.size(), 62u);
  EXPECT_TRUE(field_valid(def->received[1], "48"));
  EXPECT_TRUE(field_valid(def->received[1], "114"));
  EXPECT_FALSE(field_valid(def->received[1], "49"));
  EXPECT_FALSE(field_valid(def->received[1], "0102"));  // a city's number
  // 50 MHz from 22:00 JST, 13:00 UTC.
  EXPECT_FALSE(in_period(*def, 6, utc_minute(2025, 8, 2, 12, 30)));
  EXPECT_TRUE(in_period(*def, 6, utc_minute(2025, 8, 2, 13, 30)));
}

}  // namespace
