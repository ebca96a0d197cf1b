#include "sheet/sheet_groups.h"

#include <gtest/gtest.h>

#include "base/shift_jis_unicode.h"
#include "log/qso_sink.h"
#include "sheet/sheet_builder.h"
#include "unit_support.h"

namespace {

constexpr std::int16_t WIDTH = 24;

// What a sheet shows of a station: its group's heading and its call.
struct shown {
  std::string heading;  // in UTF-8, as the page has it
  std::string call;
  bool operator==(const shown&) const = default;
};

std::ostream& operator<<(std::ostream& out, const shown& s) {
  return out << s.heading << ":" << s.call;
}

// A sheet's heading, its two bytes, as the page shows it: read as
// Shift_JIS, the first left out where it is 0 (a byte with no full-width
// form goes out behind a 0).
std::string shown_heading(std::string_view bytes) {
  if (bytes[0] == '\0') bytes.remove_prefix(1);
  std::string utf8;
  for (std::size_t at = 0; at < bytes.size();) {
    const shift_jis_char c = read_shift_jis(bytes, at);
    at += c.size;
    append_utf8(utf8, c.code);
  }
  return utf8;
}

// The stations of a sheet's text, every call narrower than WIDTH.
std::vector<shown> stations_of_sheet(const std::string& sheet) {
  const std::size_t start = sheet.find("<<<<<<\r\n") + 8;
  const std::string body = sheet.substr(start, sheet.rfind("\r\n\r\n") - start);
  std::vector<shown> out;
  for (std::size_t at = 0; at < body.size();) {
    std::size_t next = body.find("\r\n\r\n", at + 1);
    if (next == std::string::npos) next = body.size();
    std::string piece = body.substr(at, next - at);
    std::string heading;
    if (piece.rfind("\r\n\r\n", 0) == 0) {
      heading = shown_heading(std::string_view(piece).substr(4, 2));
      piece.erase(0, 7);
    } else {
      // A band that starts with a blank key opens no group on the sheet;
      // the page heads it with the blank's full-width form.
      heading = "\xE3\x80\x80";
    }
    for (std::size_t cut; (cut = piece.find("\r\n   ")) != std::string::npos;) piece.erase(cut, 5);
    for (std::size_t f = 0; f + 1 < piece.size(); f += WIDTH + 1) {
      std::string call = piece.substr(f + 1, WIDTH);
      call.erase(call.find_last_not_of(' ') + 1);
      out.push_back({heading, call});
    }
    at = next;
  }
  return out;
}

std::vector<shown> stations_of_groups(const std::vector<page_group>& groups) {
  std::vector<shown> out;
  for (const page_group& g : groups)
    for (const page_station& s : g.stations) out.push_back({g.heading, s.call});
  return out;
}

std::vector<std::string> modes_of(const std::vector<page_group>& groups) {
  std::vector<std::string> out;
  for (const page_group& g : groups)
    for (const page_station& s : g.stations) out.push_back(s.mode);
  return out;
}

// A band file of `entries` as the distribution leaves it, its sheet built
// and kept, and the page's groups from what the sheet's walk listed.
struct sheet_groups_test : in_fresh_dir {
  sheet_layout layout{3, WIDTH, key_rule::portable_suffix, false};
  sheet_listing listing;
  std::vector<page_group> groups;
  std::string sheet;

  void build(const std::vector<std::string>& entries) {
    std::array<band_file, BAND_COUNT> bands;
    band_file& band = bands[0];
    input_file none;
    band.name = "G.19D";
    ASSERT_TRUE(create_output(band.output, band.name, none));
    for (const std::string& e : entries) add_entry(band, e);
    sheet_carry carry;
    sheet_workspace work;
    listing = {true, false, {}};
    build_sheet(band, layout, carry, work, &listing);
    groups = page_groups(listing.stations);
    sheet = read_file(band.name);
  }
};

}  // namespace

TEST_F(sheet_groups_test, groups_the_sample_band_as_its_sheet_does) {
  build({"CBA1AQ", "CBX2AQ", "CED3BQ", "CGF4CQ", "CH5AQ", "K6DQ", "KBA7EQ", "ZZ8AQ", "ZZ9FQ/3",
         "CBA1AQ"});
  // Worked out by hand: sorted keys, one station each, calls spelt forwards.
  const std::vector<shown> want = {
      {"\xEF\xBC\xA3", "QA1ABC"}, {"\xEF\xBC\xA3", "QA2XBC"}, {"\xEF\xBC\xA3", "QB3DEC"},
      {"\xEF\xBC\xA3", "QC4FGC"}, {"\xEF\xBC\xA3", "QA5HC"},  {"\xEF\xBC\xAB", "QD6K"},
      {"\xEF\xBC\xAB", "QE7ABK"}, {"\xEF\xBC\xBA", "QA8ZZ"},  {"\xEF\xBC\xBA", "QF9ZZ/3"},
  };
  EXPECT_EQ(stations_of_groups(groups), want);
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(modes_of(groups), std::vector<std::string>(9));
}

TEST_F(sheet_groups_test, gives_the_stations_of_the_sheet_in_its_order) {
  struct row {
    const char* why;
    key_rule key;
    bool by_mode;
    std::vector<std::string> entries;
  };
  const row rows[] = {
      {"portable calls and a key too long for a record",
       key_rule::portable_suffix,
       false,
       {"ZZ9FQ/3", "CBA1AQ/3", "CBA1AQ", "CBA1AQXXXXXXXXXXX", "CBA1AQ/3", "1/CBA1AQ"}},
      {"empty keys", key_rule::portable_suffix, false, {"", "B1", "", "A1", "B1"}},
      {"Shift_JIS bytes: a kana call reversed and half-width katakana",
       key_rule::portable_suffix,
       false,
       {"\x43\x83\x41\x83", "\xB2\xB1", "\x60\x82", "A1"}},
      {"calls reversed whole",
       key_rule::reversed,
       false,
       {"1/CBA1AQ", "CBA1AQ", "3/CBA1AQ", "CBA1AQ"}},
      {"modes, and a blank key that opens no group on the sheet",
       key_rule::portable_suffix,
       true,
       {"CBA1AQ C", " C", "CBA1AQ P", "CBA1AQ C", "CBA1AQ/1 C", "KBA7EQ F", " C"}},
  };
  for (const row& r : rows) {
    layout.keyed_by = r.key;
    layout.by_mode = r.by_mode;
    build(r.entries);
    const std::vector<shown> on_sheet = stations_of_sheet(sheet);
    EXPECT_FALSE(on_sheet.empty()) << r.why;
    EXPECT_EQ(stations_of_groups(groups), on_sheet) << r.why;
  }
}

TEST_F(sheet_groups_test, keeps_each_mode_of_a_station_beside_it) {
  layout.by_mode = true;
  build({"CBA1AQ C", " C", "CBA1AQ P", "CBA1AQ C", "CBA1AQ/1 C", "KBA7EQ F"});
  // Sorted: the blank key first, and "CBA1AQ/1" after "CBA1AQ ...", as '/' follows a blank.
  // An empty key's entry has the mode for its first token: the sheet shows
  // it as the call, and so does the page.
  const std::vector<shown> calls = {{"\xE3\x80\x80", "C"},
                                    {"\xEF\xBC\xA3", "QA1ABC"},
                                    {"\xEF\xBC\xA3", "QA1ABC"},
                                    {"\xEF\xBC\xA3", "QA1ABC/1"},
                                    {"\xEF\xBC\xAB", "QE7ABK"}};
  EXPECT_EQ(stations_of_groups(groups), calls);
  EXPECT_EQ(modes_of(groups), (std::vector<std::string>{"", "C", "P", "C", "F"}));
}

TEST_F(sheet_groups_test, spells_shift_jis_calls_back_byte_for_byte) {
  build({"\x43\x83\x41\x83", "\xB2\xB1"});
  // The kana pair's key starts with its trail byte 'C'; the katakana key
  // byte 0xB2 has no full-width form and heads its group as it is.
  const std::vector<shown> want = {{"\xEF\xBC\xA3", "\x83\x41\x83\x43"},
                                   {"\xEF\xBD\xB2", "\xB1\xB2"}};
  EXPECT_EQ(stations_of_groups(groups), want);
}

TEST(page_groups, heads_each_group_with_its_key_bytes_character) {
  struct row {
    unsigned char group;
    const char* heading;
  };
  const row rows[] = {
      {'A', "\xEF\xBC\xA1"},   // full-width A
      {'0', "\xEF\xBC\x90"},   // full-width 0
      {' ', "\xE3\x80\x80"},   // full-width space: a blank key with a mode
      {'\\', "\xEF\xBF\xA5"},  // full-width yen: Shift_JIS has the yen sign at 0x5C
      {0xB1, "\xEF\xBD\xB1"},  // a half-width katakana key byte stands as it is
      {0, "\xEF\xBF\xBD"},     // the group of empty keys
      {0x82, "\xEF\xBF\xBD"},  // a lead byte alone
  };
  for (const row& r : rows) {
    std::vector<listed_station> stations = {{r.group, "A", "", true, {}},
                                            {r.group, "B", "", true, {}}};
    const std::vector<page_group> groups = page_groups(stations);
    ASSERT_EQ(groups.size(), 1u) << +r.group;
    EXPECT_EQ(groups[0].heading, r.heading) << +r.group;
    EXPECT_EQ(groups[0].stations.size(), 2u) << +r.group;
  }
}
