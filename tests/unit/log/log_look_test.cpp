#include "log/log_look.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

TEST(look_of_bytes, tells_text_from_what_is_none) {
  struct row {
    std::string bytes;
    bool whole_file;
    log_look look;
  };
  const row rows[] = {
      {"", true, log_look::empty},
      // Nothing read yet is no verdict.
      {"", false, log_look::text},
      {"mon day time\r\n12 20 0301 JA1ABC\r\n", true, log_look::text},
      // Tabs, form feeds, an ESC of ISO-2022-JP and an ending Ctrl-Z are text.
      {"a\tb\fc\x1B$B\x1B(B\r\n\x1A", true, log_look::text},
      // Shift_JIS, UTF-8 and Latin bytes, a Shift_JIS trail byte below 0x80 among them.
      {"\x83\x41\x83\x7E \xE3\x81\x82 \xE9t\xE9\n", true, log_look::text},
      {"\x89PNG\r\n\x1A\n\0\0\0\rIHDR"s, true, log_look::binary},
      {"QA1\0BC\r\n"s, true, log_look::binary},
      {"a\x01", false, log_look::binary},
      {"a\x0B", false, log_look::binary},
      {"a\x1F", false, log_look::binary},
      {"a\x7F", false, log_look::binary},
      {"\xFF\xFEm\0o\0"s, true, log_look::utf16},
      {"\xFE\xFF\0m\0o"s, true, log_look::utf16},
      {"\r\r\r\n \t\n", true, log_look::no_text},
      // Only a byte-order mark.
      {"\xEF\xBB\xBF", true, log_look::no_text},
      // Blank so far, but more of the file is still to come.
      {"\r\n\r\n", false, log_look::text},
      // A Ctrl-Z ends the text however much of the file follows.
      {"\r\n\x1A\x1A", false, log_look::no_text},
      {"\x1A"
       "mon day time\r\n",
       false, log_look::ctrl_z_first},
      {"\r\n\x1A"
       "QSO\r\n",
       true, log_look::ctrl_z_first},
  };
  for (const row& r : rows)
    EXPECT_EQ(look_of_bytes(r.bytes, r.whole_file), r.look) << testing::PrintToString(r.bytes);
}

TEST(entries_hold_binary, looks_at_every_entry_of_the_bands_asked_for) {
  struct row {
    std::string entry;
    int band;
    int count;
    bool holds;
  };
  const row rows[] = {
      {"CBA1AQ", 0, 12, false},
      {"CB\0A1AQ"s, 0, 12, true},
      {"CBA1AQ \x01"s, 11, 12, true},
      // Too long for a record: kept whole elsewhere.
      {"\0ABCDEFGHIJKLMNOPQRSTUVWXYZ"s, 3, 12, true},
      // A band past the ones the format has is not looked at.
      {"\0A"s, 7, 6, false},
  };
  for (const row& r : rows) {
    std::array<band_file, BAND_COUNT> bands;
    add_entry(bands[0], "CBA1AQ");
    add_entry(bands[static_cast<std::size_t>(r.band)], r.entry);
    EXPECT_EQ(entries_hold_binary(band_set(bands, r.count)), r.holds)
        << testing::PrintToString(r.entry);
  }
}

}  // namespace
