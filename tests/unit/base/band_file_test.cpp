#include "base/band_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "unit_support.h"

TEST(over_limit, is_more_entries_than_a_sheet_holds) {
  struct row {
    std::size_t entries;
    bool over;
  };
  const row rows[] = {
      {0, false},
      {MAX_ENTRIES, false},  // a full sheet is within the limit
      {MAX_ENTRIES + 1, true},
      {3 * MAX_ENTRIES, true},
  };
  for (const row& r : rows) {
    EXPECT_EQ(over_limit(r.entries), r.over) << r.entries;
    // A band asks by the lines it was handed.
    band_file band;
    band.entry_count = static_cast<std::int32_t>(r.entries);
    EXPECT_EQ(over_limit(band), r.over) << r.entries;
  }
}

TEST(grow_records, moves_a_growing_band_into_its_room_and_past_it_keeping_every_entry) {
  struct row {
    bool with_room;
    std::size_t entries;
    bool takes_slice;
    bool in_room;  // where the records stand at the end
  };
  const row rows[] = {
      {true, 1000, false, false},              // within the first block: no slice taken
      {true, 1025, true, true},                // past it: into a slice
      {true, MAX_ENTRIES + 1, true, true},     // a slice holds a full sheet and one more
      {false, MAX_ENTRIES + 1, false, false},  // no room: the heap all the way
  };
  for (const row& r : rows) {
    record_room room(2, MAX_ENTRIES + 1);
    band_file band;
    if (r.with_room) band.room = &room;
    std::vector<std::string> entries;
    for (std::size_t i = 0; i < r.entries; ++i) {
      entries.push_back(std::string("K").append(std::to_string(i)));
      add_entry(band, entries.back());
    }
    EXPECT_EQ(held_entries(band), entries) << r.entries;
    // A band that took the first slice leaves the second, and nothing after it.
    const auto next = reinterpret_cast<std::uintptr_t>(room.take_slice());
    ASSERT_NE(next, 0U);
    EXPECT_EQ(room.take_slice() == nullptr, r.takes_slice) << r.entries;
    const auto records = reinterpret_cast<std::uintptr_t>(band.records.data());
    EXPECT_EQ(records + (MAX_ENTRIES + 1) * sizeof(entry_record) == next, r.in_room) << r.entries;
  }
}

TEST(grow_records, keeps_a_band_past_max_line_within_a_full_sheets_room) {
  // A band past the limit gets no sheet: as it goes on it drops what it
  // holds, long entries too, and every record it keeps still names its own.
  for (const bool with_room : {true, false}) {
    record_room room(1, MAX_ENTRIES + 1);
    band_file band;
    if (with_room) band.room = &room;
    const std::int32_t count = 3 * static_cast<std::int32_t>(MAX_ENTRIES) + 7;
    std::string last;
    for (std::int32_t i = 0; i < count; ++i) {
      last = std::string(i % 3 == 0 ? std::string(20, 'L') : "K").append(std::to_string(i));
      add_entry(band, last);
    }
    EXPECT_EQ(band.entry_count, count);
    EXPECT_LE(band.records.size(), MAX_ENTRIES + 1);
    EXPECT_LE(band.records.capacity(), MAX_ENTRIES + 1);
    EXPECT_LE(band.long_entries.size(), MAX_ENTRIES + 1);
    for (const entry_record& r : band.records) {
      if (record_length(r) == LONG_ENTRY) {
        ASSERT_LT(r.high, band.long_entries.size());
      }
    }
    EXPECT_EQ(held_entries(band).back(), last);
  }
}

TEST(record_room, hands_out_each_slice_once_zeroed) {
  record_room room(3, 1000);
  entry_record* slices[3];
  for (entry_record*& s : slices) {
    s = room.take_slice();
    ASSERT_NE(s, nullptr);
    for (std::size_t i = 0; i < 1000; ++i) EXPECT_TRUE(same_record(s[i], entry_record{0, 0}));
    s[999] = record_of("LAST");
  }
  EXPECT_EQ(slices[1], slices[0] + 1000);
  EXPECT_EQ(slices[2], slices[1] + 1000);
  EXPECT_EQ(room.take_slice(), nullptr);  // all three handed out
  EXPECT_TRUE(same_record(slices[1][999], record_of("LAST")));
}

TEST(add_entry, holds_a_long_entry_written_again_once) {
  // A long call worked over and over costs its bytes once: the band's long
  // entries hold each text once, and every record still reads as written.
  const std::string a(1000, 'A');
  const std::string b = std::string(999, 'A') + "B";  // differs in its last byte only
  struct row {
    const char* what;
    std::vector<std::string> entries;
    std::size_t held;  // long entries the band holds
  };
  const row rows[] = {
      {"one call a hundred times", std::vector<std::string>(100, a), 1},
      {"two calls by turns", {a, b, a, b, a}, 2},
      {"short entries take no long entry", {"K1AB", a, "K1AB", a}, 1},
  };
  for (const row& r : rows) {
    band_file band;
    for (const std::string& e : r.entries) add_entry(band, e);
    EXPECT_EQ(band.long_entries.size(), r.held) << r.what;
    std::size_t bytes = 0;
    for (const std::string& e : band.long_entries) bytes += e.size();
    EXPECT_EQ(bytes, r.held * a.size()) << r.what;
    EXPECT_EQ(held_entries(band), r.entries) << r.what;
  }
}
