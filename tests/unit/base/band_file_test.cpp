#include "base/band_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "unit_support.h"

namespace {

using write_entries_test = in_fresh_dir;

// The bytes a band file holds for `entries`: each and its CR LF.
std::string lines_of(const std::vector<std::string>& entries) {
  std::string bytes;
  for (const std::string& e : entries) bytes.append(e).append("\r\n");
  return bytes;
}

}  // namespace

TEST_F(write_entries_test, keeps_every_byte_whatever_the_buffer_cuts) {
  // Short entries go in as records, the long ones whole; a buffer smaller
  // than a long entry cuts it into pieces at every size tried.
  const std::vector<std::string> entries = {
      "JA1ABC", std::string(40, 'L') + "/1", "JA2XYZ CW", std::string(100, 'M'),
      "7K1AAA", std::string(33, 'N'),
  };
  for (std::size_t capacity = 32; capacity <= 160; ++capacity) {
    input_file none;
    band_file band;
    band.name = "BAND";
    ASSERT_TRUE(create_output(band.file, band.name, none));
    for (const std::string& e : entries) add_entry(band, e);
    std::vector<char> buffer(capacity);
    ASSERT_TRUE(write_entries(band, 0, entries.size(), buffer.data(), capacity));
    ASSERT_TRUE(close_output(band.file));
    const std::string written = read_file("BAND");
    EXPECT_TRUE(written == lines_of(entries)) << "buffer of " << capacity << ": " << written.size();
  }
}

TEST_F(write_entries_test, writes_only_the_records_asked_for) {
  input_file none;
  band_file band;
  band.name = "BAND";
  ASSERT_TRUE(create_output(band.file, band.name, none));
  const std::vector<std::string> entries = {"A1", std::string(20, 'B'), "C3", "D4"};
  for (const std::string& e : entries) add_entry(band, e);
  char buffer[64];
  ASSERT_TRUE(write_entries(band, 1, 3, buffer, sizeof buffer));
  ASSERT_TRUE(close_output(band.file));
  EXPECT_EQ(read_file("BAND"), lines_of({entries[1], entries[2]}));
}

TEST(grow_records, moves_a_growing_band_into_its_room_and_past_it_keeping_every_entry) {
  struct row {
    bool with_room;
    std::size_t entries;
    bool takes_slice;
    bool in_room;  // where the records stand at the end
  };
  const row rows[] = {
      {true, 1000, false, false},           // within the first block: no slice taken
      {true, 1025, true, true},             // past it: into a slice
      {true, MAX_LINE + 1, true, true},     // a slice holds a full sheet and one more
      {true, MAX_LINE + 2, true, false},    // past the slice: onto the heap
      {false, MAX_LINE + 1, false, false},  // no room: the heap all the way
  };
  for (const row& r : rows) {
    record_room room(2, MAX_LINE + 1);
    band_file band;
    if (r.with_room) band.room = &room;
    std::vector<std::string> entries;
    for (std::size_t i = 0; i < r.entries; ++i) {
      entries.push_back(std::string("K").append(std::to_string(i)));
      add_entry(band, entries.back());
    }
    EXPECT_EQ(entries_of(band), entries) << r.entries;
    // A band that took the first slice leaves the second, and nothing after it.
    const auto next = reinterpret_cast<std::uintptr_t>(room.take_slice());
    ASSERT_NE(next, 0U);
    EXPECT_EQ(room.take_slice() == nullptr, r.takes_slice) << r.entries;
    const auto records = reinterpret_cast<std::uintptr_t>(band.records.data());
    EXPECT_EQ(records + (MAX_LINE + 1) * sizeof(entry_record) == next, r.in_room) << r.entries;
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
