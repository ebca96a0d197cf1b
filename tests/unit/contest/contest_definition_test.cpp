/*
 * Tests the reader that turns a contest sponsor's TOML text into a contest_definition, or into a
 * definition_error with a file, a line and a reason. Texts that should load go through
 * read_or_fail, and the tests then compare the result with the text: defaults filled in, field
 * names resolved to indexes, letter case folded, local times turned into UTC minutes. Texts that
 * should be refused go straight to read_contest_definition, so that the error itself can be
 * examined. Several expected times are worked out with utc_minute, which has a table of its own
 * here, so when both fail, look at utc_minute first.
 */
#include "contest/contest_definition.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The least a definition must say, on lines 1 to 12.
constexpr std::string_view LEAST = R"(name = "Test Party"
bands = ["7MHz", "14MHz"]
[modes]
CW = ["CW"]
[[period]]
start = 2025-01-01T00:00:00
end = 2025-01-01T01:00:00
[[received]]
name = "rst"
kind = "rst"
[[points]]
points = 1
)";

// Reads a text that is expected to be good. ADD_FAILURE is used because a fatal ASSERT_ macro
// returns without a value and cannot stand in a function that returns one. The failure is
// recorded, but the caller goes on with a default definition, which is why the tests check a
// list's size with ASSERT_EQ before they index into it.
contest_definition read_or_fail(std::string_view text) {
  definition_result result = read_contest_definition(text, "t.toml");
  if (const auto* error = std::get_if<definition_error>(&result)) {
    ADD_FAILURE() << error_message(*error) << "\n" << text;
    return {};
  }
  // The error case has returned by now, so the definition is what the variant holds. Moving the
  // variant lets its strings and lists be moved out instead of copied.
  return std::get<contest_definition>(std::move(result));
}

TEST(read_contest_definition, reads_the_least_and_fills_what_it_leaves_out) {
  const contest_definition def = read_or_fail(LEAST);
  EXPECT_EQ(def.name, "Test Party");
  // The flags go by row of the band table, lowest band first: 1.9MHz is row 0, so 7MHz and 14MHz
  // set rows 2 and 3. The rows not written out here are false.
  EXPECT_EQ(def.bands, (band_flags{false, false, true, true}));
  ASSERT_EQ(def.modes.size(), 1u);
  EXPECT_EQ(def.modes[0].modes, std::vector<std::string>{"CW"});
  ASSERT_EQ(def.periods.size(), 1u);
  // 2025-01-01 is 20089 days after 1970-01-01.
  EXPECT_EQ(def.periods[0].start, 20089 * 1440);
  // One hour is 60 minutes more: the period runs from minute 28928160 to minute 28928220.
  EXPECT_EQ(def.periods[0].end, 20089 * 1440 + 60);
  // A period with no bands of its own covers all the contest's.
  EXPECT_EQ(def.periods[0].bands, def.bands);
  ASSERT_EQ(def.received.size(), 1u);
  EXPECT_EQ(def.received[0].kind, field_kind::rst);
  // No [[sent]]: stations send what they receive.
  ASSERT_EQ(def.sent.size(), 1u);
  EXPECT_EQ(def.sent[0].name, "rst");
  // The text has no dupes key and no [score], so these two are the defaults. Changing a default
  // would change the scoring of each definition that leaves the key out.
  EXPECT_EQ(def.dupes, dupe_rule::per_band);
  EXPECT_EQ(def.score, score_rule::per_band);
  EXPECT_TRUE(def.multipliers.empty());
  EXPECT_TRUE(def.penalties.empty());
}

// Checks the count against sums done by hand. 2000-03-01 is 10950 + 7 + 60 = 11017 days after the
// epoch, and the minute before the epoch is -1, so the count runs on through zero and is not
// clamped there.
TEST(utc_minute, counts_minutes_from_1970) {
  struct row {
    int y, m, d, h, min;
    std::int64_t minute;
  };
  const row rows[] = {
      {1970, 1, 1, 0, 0, 0},
      {1970, 1, 2, 1, 1, 1440 + 61},
      // 2000-03-01: 30 years of 365 days, 7 leap days (72..96), Jan and Feb of 2000.
      {2000, 3, 1, 0, 0, (30 * 365 + 7 + 31 + 29) * 1440LL},
      {1969, 12, 31, 23, 59, -1},
  };
  for (const row& r : rows)
    EXPECT_EQ(utc_minute(r.y, r.m, r.d, r.h, r.min), r.minute) << r.y << "-" << r.m << "-" << r.d;
}

// A start with no offset is read in the definition's zone, or in UTC when there is no zone line.
// The rows keep the same clock time, so that the zone or offset is what moves the result.
TEST(read_contest_definition, reads_a_period_in_its_zone) {
  struct row {
    const char* zone_line;
    const char* start;
    std::int64_t offset;  // minutes the start is ahead of the same time in UTC
  };
  const row rows[] = {
      {"", "2025-01-01T21:00:00", 0},
      {"zone = \"UTC\"\n", "2025-01-01T21:00:00", 0},
      {"zone = \"JST\"\n", "2025-01-01T21:00:00", 9 * 60},
      {"zone = \"+05:30\"\n", "2025-01-01T21:00:00", 5 * 60 + 30},
      {"zone = \"-04:00\"\n", "2025-01-01T21:00:00", -4 * 60},
      // An offset of its own wins over the zone.
      {"zone = \"JST\"\n", "2025-01-01T21:00:00+01:00", 60},
      {"zone = \"JST\"\n", "2025-01-01T21:00:00Z", 0},
  };
  for (const row& r : rows) {
    // The zone line has to come before [modes], because in TOML a key after a table header belongs
    // to that table. The end carries its own Z and so is the same moment in each row. It is also
    // late enough for the -04:00 row, whose start falls at 01:00 UTC on the next day; a period
    // that ends before it starts would be refused.
    const std::string text =
        "name = \"T\"\n" + std::string(r.zone_line) +
        "bands = [\"7MHz\"]\n[modes]\nCW = [\"CW\"]\n[[period]]\nstart = " + r.start +
        "\nend = 2025-01-02T12:00:00Z\n" +
        "[[received]]\nname = \"rst\"\nkind = \"rst\"\n[[points]]\npoints = 1\n";
    const contest_definition def = read_or_fail(text);
    ASSERT_EQ(def.periods.size(), 1u) << text;
    // A zone ahead of UTC reaches 21:00 earlier, so its offset is taken off: 21:00 JST less 540
    // minutes is 12:00 UTC. For -04:00 the offset is -240, and taking it off adds four hours.
    EXPECT_EQ(def.periods[0].start, utc_minute(2025, 1, 1, 21, 0) - r.offset) << text;
  }
}

// Loads one text in which rules refer to received fields by name, and checks that the names have
// become indexes, that words are in upper case and that keys left out have their defaults.
TEST(read_contest_definition, reads_every_part_a_sponsor_writes) {
  const contest_definition def = read_or_fail(R"(name = "All Parts"
zone = "JST"
bands = ["3.5MHz", "7MHz", "50MHz"]
dupes = "per-band-and-mode"
[modes]
CW = ["cw"]
phone = ["SSB", "FM"]
[[period]]
start = 2025-06-14T21:00:00
end = 2025-06-14T22:00:00
bands = ["3.5MHz", "7MHz"]
[[period]]
start = 2025-06-14T22:00:00
end = 2025-06-14T23:00:00
bands = ["50MHz"]
[[sent]]
name = "rst"
kind = "rst"
[[sent]]
name = "nr"
kind = "serial"
[[received]]
name = "rst"
kind = "rst"
[[received]]
name = "zone"
kind = "zone"
range = [1, 90]
[[received]]
name = "area"
kind = "code"
codes = ["01", "101", "ab"]
[[received]]
name = "power"
kind = "power"
letters = "lh"
[[received]]
name = "member"
kind = "member"
non-member = "nm"
[[received]]
name = "op"
kind = "name"
[[received]]
name = "grid"
kind = "pattern"
patterns = ["@@##"]
[[points]]
calls = ["ja1zzz"]
points = 3
[[points]]
field = "member"
patterns = ["NM"]
points = 1
[[points]]
field = "zone"
range = [10, 20]
points = 2
[[multiplier]]
kind = "field"
field = "area"
[[multiplier]]
kind = "prefix"
per = "contest"
[score]
multiply = "overall"
penalties = { not-in-log = 2, busted = 0 }
[[category]]
name = "single-op"
cabrillo = { category-operator = "single-op", CATEGORY-BAND = "ALL" }
summary = ["SOP"]
)");
  EXPECT_EQ(def.dupes, dupe_rule::per_band_and_mode);
  ASSERT_EQ(def.modes.size(), 2u);
  // The classes come out sorted by name, not in the order of the text. Here the two orders agree.
  EXPECT_EQ(def.modes[0].name, "CW");
  EXPECT_EQ(def.modes[0].modes, std::vector<std::string>{"CW"});  // upper-cased
  ASSERT_EQ(def.periods.size(), 2u);
  // 21:00 in JST is 12:00 UTC on the same day.
  EXPECT_EQ(def.periods[0].start, utc_minute(2025, 6, 14, 12, 0));
  // 50MHz is row 6 of the band table. The period keeps its own list and does not take on the
  // contest's other two bands.
  EXPECT_EQ(def.periods[1].bands, (band_flags{false, false, false, false, false, false, true}));
  // With [[sent]] given, its two fields stand as written, and the seven received fields are not
  // copied into the list.
  ASSERT_EQ(def.sent.size(), 2u);
  EXPECT_EQ(def.sent[1].kind, field_kind::serial);
  ASSERT_EQ(def.received.size(), 7u);
  EXPECT_EQ(def.received[1].high, 90);
  // Codes, power letters and the non-member word are stored in upper case: "ab" becomes "AB", "lh"
  // becomes "LH" and "nm" becomes "NM". A code stays text, so "01" keeps its zero.
  EXPECT_EQ(def.received[2].codes, (std::vector<std::string>{"01", "101", "AB"}));
  EXPECT_EQ(def.received[3].letters, "LH");
  EXPECT_EQ(def.received[4].non_member, "NM");
  EXPECT_EQ(def.received[5].kind, field_kind::name);
  EXPECT_EQ(def.received[6].patterns, std::vector<std::string>{"@@##"});
  ASSERT_EQ(def.points.size(), 3u);
  EXPECT_EQ(def.points[0].calls, std::vector<std::string>{"JA1ZZZ"});
  // The rule says field = "member", and the index counts from 0 in the order of [[received]]: rst,
  // zone, area, power, member. Moving a received field therefore changes the indexes expected here
  // and in the multipliers below.
  EXPECT_EQ(def.points[1].field, 4);
  // This rule gave a range and no patterns; by_range records which of the two tests applies to the
  // field.
  EXPECT_TRUE(def.points[2].by_range);
  EXPECT_EQ(def.points[2].high, 20);
  ASSERT_EQ(def.multipliers.size(), 2u);
  EXPECT_EQ(def.multipliers[0].field, 2);
  // The text gives no "per" for this multiplier, so it counts once on each band by default. The
  // prefix multiplier below asks for "contest" and is not per band.
  EXPECT_TRUE(def.multipliers[0].per_band);
  EXPECT_EQ(def.multipliers[1].source, multiplier_source::prefix);
  EXPECT_FALSE(def.multipliers[1].per_band);
  // The text has to say "overall" because it has a multiplier counted once in the contest; with
  // "per-band" the reader refuses such a definition.
  EXPECT_EQ(def.score, score_rule::overall);
  // A penalty of 0 stays in the list: busted = 0 is the second entry and is not dropped.
  ASSERT_EQ(def.penalties.size(), 2u);
  ASSERT_EQ(def.categories.size(), 1u);
  EXPECT_EQ(def.categories[0].summary, std::vector<std::string>{"SOP"});
  ASSERT_EQ(def.categories[0].cabrillo.size(), 2u);
  // The tags come out sorted, so CATEGORY-BAND is first although the text gives it second. Both
  // the tag and its value are turned into upper case.
  EXPECT_EQ(def.categories[0].cabrillo[1],
            (std::pair<std::string, std::string>{"CATEGORY-OPERATOR", "SINGLE-OP"}));
}

// Runs one faulty text after another. Many of them break off early and so lack later parts too,
// which means the order of the reader's checks is tested as well: the text with "colour" has no
// bands either, yet the unknown key is what must be reported.
TEST(read_contest_definition, names_the_file_line_and_reason_of_what_is_wrong) {
  struct row {
    const char* text;
    int line;
    // Compared whole, with the lists of known keys, bands, kinds and verdicts inside it. Adding a
    // word to one of those lists means changing the text here.
    const char* reason;
  };
  // LEAST with one line changed or added; the line the message must name.
  const row rows[] = {
      {"name = \"T\"\ncolour = \"red\"\n", 2,
       "unknown key \"colour\" in the definition (known: name, zone, bands, dupes, modes, "
       "period, sent, received, points, multiplier, score, category)"},
      {"name = 7\n", 1, "\"name\" must be a string, not an integer"},
      {"bands = [\"7MHz\"]\n", 1, "the definition has no \"name\""},
      {"name = \"T\"\nzone = \"EST\"\n", 2,
       "unknown zone \"EST\" (UTC, JST or an offset such as +09:00)"},
      {"name = \"T\"\nbands = [\n\"7MHz\",\n\"80m\"]\n", 4,
       "unknown band \"80m\" (the bands: 1.9MHz, 3.5MHz, 7MHz, 14MHz, 21MHz, 28MHz, 50MHz, "
       "144MHz, 430MHz, 1.2GHz, 2.4GHz, 5.6GHz)"},
      {"name = \"T\"\nbands = []\n", 2, "\"bands\" is an empty list"},
      {"name = \"T\"\nbands = [\"7MHz\"]\ndupes = \"per-mode\"\n", 3,
       "\"dupes\" cannot be \"per-mode\" (one of: per-band, per-band-and-mode, once)"},
      {"name = \"T\"\nbands = [\"7MHz\"]\n[modes]\nCW = [\"CW\"]\nphone = [\"SSB\", \"cw\"]\n", 5,
       "mode \"cw\" is in two classes, \"CW\" and \"phone\""},
      {"name = \"T\"\nbands = [\"7MHz\"]\n[modes]\nCW = []\n", 4, "\"CW\" is an empty list"},
      {"name = \"T\"\nbands = [\"7MHz\"]\n[modes]\nCW = [\"CW\"]\n[[period]]\n"
       "start = 2025-01-01T02:00:00\nend = 2025-01-01T01:00:00\n",
       7, "the period ends before it starts"},
      {"name = \"T\"\nbands = [\"7MHz\"]\n[modes]\nCW = [\"CW\"]\n[[period]]\n"
       "start = 2025-01-01\nend = 2025-01-01T01:00:00\n",
       6, "\"start\" must be a date and time, such as 2025-06-14T21:00:00, not a date"},
      {"name = \"T\"\nbands = [\"7MHz\"]\n[modes]\nCW = [\"CW\"]\n[[period]]\n"
       "start = 2025-01-01T00:00:30\nend = 2025-01-01T01:00:00\n",
       6, "\"start\" must be to the minute, with no seconds"},
      {"name = \"T\"\nbands = [\"7MHz\"]\n[modes]\nCW = [\"CW\"]\n[[period]]\n"
       "start = 2025-01-01T00:00:00\nend = 2025-01-01T01:00:00\nbands = [\"14MHz\"]\n",
       8, "band \"14MHz\" is not one of the contest's bands"},
      {"name = \"T\"\nbands = [\"7MHz\"]\n[modes]\nCW = [\"CW\"]\n[[period]]\n"
       "start = 2025-01-01T00:00:00\nend = 2025-01-01T01:00:00\n[[received]]\n"
       "name = \"zone\"\nkind = \"zone\"\ncodes = [\"1\"]\n",
       11, "\"codes\" is not for a field of kind \"zone\""},
      {"name = \"T\"\nbands = [\"7MHz\"]\n[modes]\nCW = [\"CW\"]\n[[period]]\n"
       "start = 2025-01-01T00:00:00\nend = 2025-01-01T01:00:00\n[[received]]\n"
       "name = \"x\"\nkind = \"grid\"\n",
       10, "unknown kind \"grid\" (one of: rst, serial, member, zone, code, power, name, pattern)"},
      {"name = \"T\"\nbands = [\"7MHz\"]\n[modes]\nCW = [\"CW\"]\n[[period]]\n"
       "start = 2025-01-01T00:00:00\nend = 2025-01-01T01:00:00\n[[received]]\n"
       "name = \"area\"\nkind = \"code\"\n",
       8, "[[received]] has no \"codes\""},
      {"name = \"T\"\nbands = [\"7MHz\"]\n[modes]\nCW = [\"CW\"]\n[[period]]\n"
       "start = 2025-01-01T00:00:00\nend = 2025-01-01T01:00:00\n[[received]]\n"
       "name = \"area\"\nkind = \"code\"\ncodes = [\"01\",\n\"01\"]\n",
       12, "code \"01\" given twice"},
      {"name = \"T\"\nbands = [\"7MHz\"]\n[modes]\nCW = [\"CW\"]\n[[period]]\n"
       "start = 2025-01-01T00:00:00\nend = 2025-01-01T01:00:00\n[[received]]\n"
       "name = \"nr\"\nkind = \"serial\"\n[[received]]\nname = \"NR\"\nkind = \"rst\"\n",
       12, "[[received]]: field \"NR\" given twice"},
      {"name = \"T\"\nbands = [\"7MHz\"]\n[modes]\nCW = [\"CW\"]\n[[period]]\n"
       "start = 2025-01-01T00:00:00\nend = 2025-01-01T01:00:00\n",
       1, "the definition has no [[received]]"},
      // The rules that name a field: lines 1 to 10 are LEAST's.
      {"name = \"T\"\nbands = [\"7MHz\"]\n[modes]\nCW = [\"CW\"]\n[[period]]\n"
       "start = 2025-01-01T00:00:00\nend = 2025-01-01T01:00:00\n[[received]]\n"
       "name = \"rst\"\nkind = \"rst\"\n",
       1, "the definition has no [[points]]"},
      {"name = \"T\"\nbands = [\"7MHz\"]\n[modes]\nCW = [\"CW\"]\n[[period]]\n"
       "start = 2025-01-01T00:00:00\nend = 2025-01-01T01:00:00\n[[received]]\n"
       "name = \"rst\"\nkind = \"rst\"\n[[points]]\nfield = \"member\"\npatterns = [\"NM\"]\n"
       "points = 1\n",
       12, "no received field is named \"member\" (see [[received]])"},
      {"name = \"T\"\nbands = [\"7MHz\"]\n[modes]\nCW = [\"CW\"]\n[[period]]\n"
       "start = 2025-01-01T00:00:00\nend = 2025-01-01T01:00:00\n[[received]]\n"
       "name = \"rst\"\nkind = \"rst\"\n[[points]]\npatterns = [\"NM\"]\npoints = 1\n",
       12, "\"patterns\" and \"range\" need the \"field\" they look at"},
      {"name = \"T\"\nbands = [\"7MHz\"]\n[modes]\nCW = [\"CW\"]\n[[period]]\n"
       "start = 2025-01-01T00:00:00\nend = 2025-01-01T01:00:00\n[[received]]\n"
       "name = \"rst\"\nkind = \"rst\"\n[[points]]\nfield = \"rst\"\nrange = [1, 5]\n"
       "points = 1\n",
       13, "\"range\" needs a field of numbers (serial, zone or member)"},
      {"name = \"T\"\nbands = [\"7MHz\"]\n[modes]\nCW = [\"CW\"]\n[[period]]\n"
       "start = 2025-01-01T00:00:00\nend = 2025-01-01T01:00:00\n[[received]]\n"
       "name = \"rst\"\nkind = \"rst\"\n[[points]]\ncalls = [\"JA1ZZZ\"]\n",
       11, "[[points]] has no \"points\""},
      {"name = \"T\"\nbands = [\"7MHz\"]\n[modes]\nCW = [\"CW\"]\n[[period]]\n"
       "start = 2025-01-01T00:00:00\nend = 2025-01-01T01:00:00\n[[received]]\n"
       "name = \"rst\"\nkind = \"rst\"\n[[points]]\npoints = -1\n",
       12, "\"points\" is below 0"},
      {"name = \"T\"\nbands = [\"7MHz\"]\n[modes]\nCW = [\"CW\"]\n[[period]]\n"
       "start = 2025-01-01T00:00:00\nend = 2025-01-01T01:00:00\n[[received]]\n"
       "name = \"rst\"\nkind = \"rst\"\n[[points]]\npoints = 1\n[[multiplier]]\n"
       "kind = \"field\"\nfield = \"zone\"\n",
       15, "no received field is named \"zone\" (see [[received]])"},
      {"name = \"T\"\nbands = [\"7MHz\"]\n[modes]\nCW = [\"CW\"]\n[[period]]\n"
       "start = 2025-01-01T00:00:00\nend = 2025-01-01T01:00:00\n[[received]]\n"
       "name = \"rst\"\nkind = \"rst\"\n[[points]]\npoints = 1\n[[multiplier]]\n"
       "kind = \"prefix\"\nper = \"contest\"\n[score]\nmultiply = \"per-band\"\n",
       17,
       "a multiplier counted once in the contest cannot multiply each band's points: give "
       "multiply = \"overall\", or count it per band"},
      {"name = \"T\"\nbands = [\"7MHz\"]\n[modes]\nCW = [\"CW\"]\n[[period]]\n"
       "start = 2025-01-01T00:00:00\nend = 2025-01-01T01:00:00\n[[received]]\n"
       "name = \"rst\"\nkind = \"rst\"\n[[points]]\npoints = 1\n[score]\n"
       "[score.penalties]\nnot-in-log = 2\nlate = 1\n",
       16,
       "unknown verdict \"late\" (one of: dupe, busted, not-in-log, wrong-band, wrong-mode, "
       "unique, out-of-period, out-of-band, invalid-exchange, wrong-exchange)"},
      {"name = \"T\"\nbands = [\"7MHz\"]\n[modes]\nCW = [\"CW\"]\n[[period]]\n"
       "start = 2025-01-01T00:00:00\nend = 2025-01-01T01:00:00\n[[received]]\n"
       "name = \"rst\"\nkind = \"rst\"\n[[points]]\npoints = 1\n[[category]]\n"
       "name = \"so\"\ncabrillo = { OPERATOR = \"X\" }\n",
       15, "Cabrillo tag \"OPERATOR\" is not a CATEGORY- tag"},
  };
  for (const row& r : rows) {
    const definition_result result = read_contest_definition(r.text, "dir/bad.toml");
    const auto* error = std::get_if<definition_error>(&result);
    // The assertion ends the whole test, not just this row, since the next lines read through the
    // pointer.
    ASSERT_NE(error, nullptr) << r.text;
    EXPECT_EQ(error->file, "dir/bad.toml");
    EXPECT_EQ(error->line, r.line) << r.text;
    EXPECT_EQ(error->reason, r.reason) << r.text;
  }
}

// Covers text that is not TOML at all, where the parser stops before the reader can look at a key.
// Such errors must come back in the same definition_error form, with the column put at the front
// of the reason.
TEST(read_contest_definition, places_what_toml_cannot_parse) {
  // The words after the column are toml++'s own; where it stopped is not.
  struct row {
    const char* text;
    int line;
    // The colon and blank are part of the text to find, so that "column 1: " does not also accept
    // column 12.
    const char* column;
  };
  const row rows[] = {
      {"name = \"T\"\nbands = = 7\n", 2, "column 9: "},        // the second '='
      {"[modes]\nCW = [\"CW\"]\n[modes]\n", 3, "column 1: "},  // a table given twice
  };
  for (const row& r : rows) {
    const definition_result result = read_contest_definition(r.text, "p.toml");
    const auto* error = std::get_if<definition_error>(&result);
    ASSERT_NE(error, nullptr) << r.text;
    EXPECT_EQ(error->file, "p.toml");
    EXPECT_EQ(error->line, r.line) << r.text;
    // rfind from position 0 can match only at the very start, so the result is 0 if the reason
    // begins with the column and npos if it does not. The parser's own wording after it is left
    // free to change.
    EXPECT_EQ(error->reason.rfind(r.column, 0), 0u) << error->reason;
  }
}

// The three parts are joined as file:line: reason, with the line number in decimal and no blank
// before it.
TEST(error_message, says_file_line_and_reason) {
  EXPECT_EQ(error_message({"c/x.toml", 7, "the period ends before it starts"}),
            "c/x.toml:7: the period ends before it starts");
}

}  // namespace
