#include "base/band_file.h"

#include <gtest/gtest.h>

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
