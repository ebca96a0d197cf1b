#include "sheet/sheet_builder.h"

#include <gtest/gtest.h>

#include "base/failure.h"
#include "log/qso_sink.h"
#include "unit_support.h"

namespace {

// A band file of `entries` as the distribution leaves it, on disk and in
// memory, and a sheet built over it.
struct sheet_test : in_fresh_dir {
  sheet_layout layout{3, 9, key_rule::portable_suffix, false};
  sheet_carry carry;
  sheet_workspace work;
  std::int16_t stations = -1;

  std::string sheet_of(const std::vector<std::string>& entries, const std::string& name = "B.19D") {
    std::array<band_file, BAND_COUNT> bands;
    band_file& band = bands[0];
    input_file none;
    band.name = name;
    EXPECT_TRUE(create_output(band.output, name, none));
    for (const std::string& e : entries) add_entry(band, e);
    stations = build_sheet(band, layout, carry, work);
    return read_file(name);
  }

  // What stands between the header's line and the footer's "\r\n\r\n".
  std::string body_of(const std::vector<std::string>& entries) {
    const std::string sheet = sheet_of(entries);
    const std::size_t start = sheet.find("<<<<<<\r\n") + 8;
    const std::size_t stop = sheet.rfind("\r\n\r\n");
    return sheet.substr(start, stop - start);
  }
};

}  // namespace

TEST_F(sheet_test, lays_out_the_sample_band_byte_for_byte) {
  const std::string sheet = sheet_of({"CBA1AQ", "CBX2AQ", "CED3BQ", "CGF4CQ", "CH5AQ", "K6DQ",
                                      "KBA7EQ", "ZZ8AQ", "ZZ9FQ/3", "CBA1AQ"},
                                     "SAMPLE.19D");
  // Worked out by hand from the layout: 216 bytes.
  EXPECT_EQ(sheet,
            ">>>>>>  DupeCheckSheet  File :   SAMPLE.19D  <<<<<<\r\n\r\n\r\n"
            "\x82\x62: QA1ABC    QA2XBC    QB3DEC   \r\n"
            "    QC4FGC    QA5HC    \r\n\r\n"
            "\x82\x6a: QD6K      QE7ABK   \r\n\r\n"
            "\x82\x79: QA8ZZ     QF9ZZ/3  \r\n\r\n"
            ">>>>>>      Stations  =     9      <<<<<<\r\n");
  EXPECT_EQ(stations, 9);
}

TEST_F(sheet_test, centres_header_and_footer_on_the_line_width) {
  struct row {
    std::int16_t width, per_line;
    int header_blanks, footer_blanks;
  };
  const row rows[] = {
      {9, 5, 0, 4},  {9, 8, 13, 17}, {9, 4, 0, 0},    {11, 4, 0, 3}, {11, 8, 21, 25},
      {11, 3, 0, 0}, {9, 6, 4, 8},   {9, 4000, 0, 0},  // the 16-bit product 36000 reads as negative
  };
  for (const row& r : rows) {
    layout.column_width = r.width;
    layout.per_line = r.per_line;
    const std::string sheet = sheet_of({"CBA1AQ"});
    EXPECT_EQ(sheet.find('>'), static_cast<std::size_t>(r.header_blanks))
        << r.width << "x" << r.per_line;
    const std::size_t footer = sheet.rfind("\r\n\r\n") + 4;
    EXPECT_EQ(sheet.find('>', footer) - footer, static_cast<std::size_t>(r.footer_blanks))
        << r.width << "x" << r.per_line;
  }
}

TEST_F(sheet_test, breaks_groups_into_lines_of_stations_per_line) {
  // Exactly three stations fill the heading line; a fourth starts a continuation.
  EXPECT_EQ(body_of({"A1", "A2", "A3"}), "\r\n\r\n\x82\x60: 1A        2A        3A       ");
  EXPECT_EQ(body_of({"A1", "A2", "A3", "A4"}),
            "\r\n\r\n\x82\x60: 1A        2A        3A       \r\n    4A       ");
  layout.per_line = 1;
  EXPECT_EQ(body_of({"A1", "A2", "B1"}),
            "\r\n\r\n\x82\x60: 1A       \r\n    2A       \r\n\r\n\x82\x61: 1B       ");
}

TEST_F(sheet_test, sorts_and_writes_each_station_once) {
  EXPECT_EQ(body_of({"B1", "A2", "B1", "A1", "A2"}),
            "\r\n\r\n\x82\x60: 1A        2A       \r\n\r\n\x82\x61: 1B       ");
  EXPECT_EQ(stations, 3);
}

TEST_F(sheet_test, writes_long_calls_whole_and_groups_by_exact_byte) {
  EXPECT_EQ(body_of({"CBA1AQXXXXXXX", "CBA2AQ", "c1"}),
            "\r\n\r\n\x82\x62: XXXXXXXQA1ABC QA2ABC   \r\n\r\n\x82\x83: 1c       ");
  EXPECT_EQ(body_of({std::string(40, 'A'), "B"}),
            "\r\n\r\n\x82\x60: " + std::string(40, 'A') + "\r\n\r\n\x82\x61: B        ");
}

TEST_F(sheet_test, restores_ccc_calls_by_reversing) {
  layout = {3, 11, key_rule::reversed, false};
  EXPECT_EQ(body_of({"1/CBA1AQ", "CBA1AQ"}),
            "\r\n\r\n\x82\x50: QA1ABC/1   \r\n\r\n\x82\x62: QA1ABC     ");
}

TEST_F(sheet_test, heads_unprintable_and_empty_keys_with_zero_bytes) {
  EXPECT_EQ(body_of({"", "", "\x01Q"}),
            std::string("\r\n\r\n\0\0:          \r\n\r\n\0\x01: Q\x01       ", 34));
}

TEST_F(sheet_test, counts_each_mode_of_a_station_with_the_mode_option) {
  layout.by_mode = true;
  EXPECT_EQ(body_of({"CBA1AQ C", "CBA1AQ P", "CBA1AQ C", "CBA1AQ/1 C"}),
            "\r\n\r\n\x82\x62: QA1ABC    QA1ABC    QA1ABC/1 ");
  EXPECT_EQ(stations, 3);
}

TEST_F(sheet_test, carries_the_column_count_into_an_entry_that_opens_with_a_blank) {
  layout.by_mode = true;
  // Three stations leave the count at a multiple of the line: the blank entry of
  // the next band gets a line break but no heading.
  body_of({"A1 C", "A2 C", "A3 C"});
  EXPECT_EQ(carry.column_count, 3);
  EXPECT_EQ(body_of({" C"}), "\r\n    C        ");
  // Now the count is 4: no break at all.
  EXPECT_EQ(body_of({" S"}), " S        ");
  EXPECT_EQ(stations, 1);
}

TEST_F(sheet_test, restarts_the_carried_count_at_each_heading) {
  layout.by_mode = true;
  struct row {
    std::vector<std::string> before;  // the band before the blank entry's
    std::int16_t count;               // what it carries: its stations since its last heading
    const char* blank_body;
  };
  const row rows[] = {
      // Three stations, the last under a heading of its own: one since it, no break.
      {{"A1 C", "A2 C", "B1 C"}, 1, " C        "},
      // Four stations, three since the last heading: a full line, so a break.
      {{"A1 C", "B1 C", "B2 C", "B3 C"}, 3, "\r\n    C        "},
      // Headings only: each restarts the count, which ends at one.
      {{"A1 C", "B1 C", "C1 C", "D1 C"}, 1, " C        "},
  };
  for (const row& r : rows) {
    carry.column_count = 0;
    body_of(r.before);
    EXPECT_EQ(carry.column_count, r.count) << r.before.size() << " " << r.before.back();
    EXPECT_EQ(body_of({" C"}), r.blank_body) << r.before.size() << " " << r.before.back();
  }
}

TEST_F(sheet_test, orders_records_and_long_entries_alike) {
  // Entries of up to 15 bytes are sorted as records, a band with a longer one
  // as views: the same stations in the same order either way.
  std::vector<std::string> entries;
  for (int i = 0; i < 3000; ++i) {
    std::string e = "K";
    for (int n = i * 7919 % 3001; n > 0; n /= 3) e.push_back("AB/"[n % 3]);
    entries.push_back(e);
  }
  const std::string short_body = body_of(entries);
  const std::int16_t short_stations = stations;
  entries.push_back(std::string(40, 'Z'));
  const std::string long_body = body_of(entries);
  EXPECT_EQ(long_body.substr(0, short_body.size()), short_body);
  EXPECT_EQ(stations, short_stations + 1);
}

TEST_F(sheet_test, writes_short_stations_alike_with_or_without_a_long_entry_in_the_band) {
  // Short entries go out from their records; one entry too long for a record
  // sends the whole band through the entries' texts instead. Both must give
  // these bytes: padding to the column, a call wider than it, a line break and
  // group headings.
  layout = {2, 6, key_rule::portable_suffix, true};
  const std::vector<std::string> short_entries{"WA1W C", "BX1AJ C", "BA1AJ S",
                                               "C1K",    "BA1AJ C", "BDCBA1HJ C"};
  const std::string header = ">>>>>>  DupeCheckSheet  File :        B.19D  <<<<<<\r\n";
  const std::string body =
      "\r\n\r\n\x82\x61: JA1AB  JA1AB \r\n    JH1ABCDB JA1XB "
      "\r\n\r\n\x82\x62: K1C   "
      "\r\n\r\n\x82\x76: W1AW  ";
  const std::string footer = "\r\n\r\n>>>>>>      Stations  =     ";

  carry.column_count = 0;
  EXPECT_EQ(sheet_of(short_entries), header + body + footer + "6      <<<<<<\r\n");
  EXPECT_EQ(stations, 6);

  std::vector<std::string> with_long = short_entries;
  with_long.push_back(std::string(20, 'Z'));
  carry.column_count = 0;
  EXPECT_EQ(sheet_of(with_long), header + body + "\r\n\r\n\x82\x79: " + std::string(20, 'Z') +
                                     footer + "7      <<<<<<\r\n");
  EXPECT_EQ(stations, 7);
}

TEST_F(sheet_test, pads_calls_of_more_than_eight_bytes_and_fields_wider_than_sixteen) {
  layout = {3, 11, key_rule::reversed, false};
  EXPECT_EQ(body_of({"PRQ/CBA1AJ", "QA1AJ", "P/DCBA1AJ"}),
            "\r\n\r\n\x82\x6f: JA1ABCD/P   JA1ABC/QRP "
            "\r\n\r\n\x82\x70: JA1AQ      ");
  layout.column_width = 20;
  EXPECT_EQ(body_of({"CBA1AQ"}), "\r\n\r\n\x82\x62: QA1ABC" + std::string(14, ' '));
}

TEST_F(sheet_test, cuts_a_band_file_longer_than_its_sheet) {
  std::vector<std::string> same(500, "CBA1AQ");
  const std::string sheet = sheet_of(same);
  EXPECT_EQ(sheet,
            ">>>>>>  DupeCheckSheet  File :        B.19D  <<<<<<\r\n\r\n\r\n"
            "\x82\x62: QA1ABC   \r\n\r\n"
            ">>>>>>      Stations  =     1      <<<<<<\r\n");
  EXPECT_EQ(stations, 1);
}

TEST_F(sheet_test, builds_ten_thousand_entries_and_refuses_one_more) {
  std::vector<std::string> entries;
  for (int i = 0; i < 10000; ++i)
    entries.push_back(std::string("K").append(std::to_string(i % 500)));
  sheet_of(entries);
  EXPECT_EQ(stations, 500);
  entries.push_back("X");
  try {
    sheet_of(entries, "F.19D");
    ADD_FAILURE() << "no failure";
  } catch (const run_failure& f) {
    EXPECT_EQ(f.message, "read_file: Over MAX_LINE\n");
  }
  // Nothing is written into a band file whose sheet cannot be built.
  EXPECT_EQ(read_file("F.19D"), "");
}

TEST_F(sheet_test, leaves_long_stations_unspelt_until_their_band_gives_them_up) {
  // While the band holds its long entries the listing holds no copy of
  // them; spelt afterwards, each station takes its call and mode from its
  // entry as the entry goes, and the band is left holding none.
  layout.by_mode = true;
  const std::string key(40, 'K');  // reversed and by the suffix rule alike
  const std::vector<std::string> entries = {key + "A CW", key + "B SSB", key + "A CW", "K1AB CW"};
  std::array<band_file, BAND_COUNT> bands;
  band_file& band = bands[0];
  input_file none;
  band.name = "L.19D";
  ASSERT_TRUE(create_output(band.output, band.name, none));
  for (const std::string& e : entries) add_entry(band, e);
  sheet_listing listing;
  listing.long_unspelt = true;
  build_sheet(band, layout, carry, work, &listing);
  struct row {
    std::string call, mode;
    bool long_entry;
  };
  const row rows[] = {
      {"BA1K", "CW", false},
      {"A" + key, "CW", true},  // the key's first byte is the group's, A reversed to the front
      {"B" + key, "SSB", true},
  };
  ASSERT_EQ(listing.stations.size(), std::size(rows));
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    const listed_station& s = listing.stations[i];
    EXPECT_EQ(s.spelt, !rows[i].long_entry) << i;
    EXPECT_EQ(s.call.size() + s.mode.size(), rows[i].long_entry ? 0 : 6) << i;
  }
  spell_long_stations(band, layout, listing.stations);
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    EXPECT_TRUE(listing.stations[i].spelt) << i;
    EXPECT_EQ(listing.stations[i].call, rows[i].call) << i;
    EXPECT_EQ(listing.stations[i].mode, rows[i].mode) << i;
  }
  EXPECT_TRUE(band.long_entries.empty());
}
