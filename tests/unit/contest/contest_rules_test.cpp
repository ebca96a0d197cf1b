/*
 * Tests the rules that work on a loaded contest_definition: whether a QSO's time, band, mode and
 * exchange fit the contest, what points and multipliers it earns, and how the totals become a
 * score and an entry finds its category. Most definitions are read from TOML text, so these tests
 * also depend on the reader; the field and score tests build theirs by hand instead. Bands, mode
 * classes, received fields, penalties and categories are passed around as indexes into the
 * definition's lists or the band table, so the order of entries in a text decides many of the
 * expected numbers.
 */
#include "contest/contest_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The unnamed namespace keeps this helper apart from the one of the same name in the definition
// tests, so both can be linked into one program. A text that does not load is reported, and the
// test carries on with a default definition.
contest_definition read_or_fail(std::string_view text) {
  definition_result result = read_contest_definition(text, "t.toml");
  if (const auto* error = std::get_if<definition_error>(&result)) {
    ADD_FAILURE() << error_message(*error) << "\n" << text;
    return {};
  }
  return std::get<contest_definition>(std::move(result));
}

// Band rows of the band table.
constexpr int B19 = 0, B35 = 1, B7 = 2, B14 = 3, B21 = 4, B28 = 5, B50 = 6, B144 = 7;

// An evening in JST: HF from 21:00 to 22:00, 50 MHz and up from 22:00 to 23:00.
constexpr std::string_view WINDOWS = R"(name = "Windows"
zone = "JST"
bands = ["1.9MHz", "3.5MHz", "7MHz", "28MHz", "50MHz", "144MHz"]
dupes = "per-band-and-mode"
[modes]
CW = ["CW"]
phone = ["SSB", "AM", "FM"]
digital = ["RTTY", "FT8"]
[[period]]
start = 2025-08-02T21:00:00
end = 2025-08-02T22:00:00
bands = ["1.9MHz", "3.5MHz", "7MHz", "28MHz"]
[[period]]
start = 2025-08-02T22:00:00
end = 2025-08-02T23:00:00
bands = ["50MHz", "144MHz"]
[[received]]
name = "rst"
kind = "rst"
[[points]]
points = 1
)";

TEST(in_period, holds_each_band_group_to_its_own_window) {
  const contest_definition def = read_or_fail(WINDOWS);
  // 21:00 JST is 12:00 UTC.
  struct row {
    // Hour and minute are in UTC, while the text gives JST. The windows are therefore 12:00 to
    // 13:00 for the lower bands and 13:00 to 14:00 for 50 MHz and 144 MHz. Since the end is not
    // in, 13:00 belongs to the second window alone.
    int band, hour, minute;
    bool in;
  };
  const row rows[] = {
      {B7, 12, 0, true},     // the start is in
      {B7, 12, 59, true},    //
      {B7, 13, 0, false},    // the end is not
      {B7, 11, 59, false},   // before the start
      {B19, 12, 30, true},   //
      {B50, 12, 30, false},  // 50 MHz waits for its own hour
      {B50, 13, 0, true},    //
      {B144, 13, 59, true},  //
      {B144, 14, 0, false},  //
      {B14, 12, 30, false},  // not a band of the contest
      {B21, 12, 30, false},  //
  };
  for (const row& r : rows)
    EXPECT_EQ(in_period(def, r.band, utc_minute(2025, 8, 2, r.hour, r.minute)), r.in)
        << band_name(r.band) << " " << r.hour << ":" << r.minute;
  // 12:30 lies inside the first window, so the missing band is the one reason to refuse.
  EXPECT_FALSE(in_period(def, NO_BAND, utc_minute(2025, 8, 2, 12, 30)));
}

TEST(band_allowed, takes_the_bands_listed) {
  const contest_definition def = read_or_fail(WINDOWS);
  // Goes by row of the band table. The rows after 144MHz are not written out and so are false,
  // which matches the text: it lists no band above that one.
  const bool want[BAND_COUNT] = {true, true, true, false, false, true, true, true};
  for (int band = 0; band < BAND_COUNT; ++band)
    EXPECT_EQ(band_allowed(def, band), want[band]) << band_name(band);
  EXPECT_FALSE(band_allowed(def, NO_BAND));
}

// The result is an index into def.modes, which is sorted by name, so phone is 2 although the text
// gives it second. Blanks around the mode are ignored, as " FM " shows.
TEST(mode_class_of, finds_the_class_of_a_mode_in_any_case) {
  const contest_definition def = read_or_fail(WINDOWS);
  // The classes in the order of their names: CW, digital, phone.
  struct row {
    const char* mode;
    int mode_class;
  };
  const row rows[] = {
      {"CW", 0},           {"cw", 0},
      {"FT8", 1},          {"RTTY", 1},
      {"SSB", 2},          {" FM ", 2},
      {"AM", 2},           {"PSK31", NO_MODE_CLASS},  // not a mode of the contest
      {"", NO_MODE_CLASS},
  };
  for (const row& r : rows) EXPECT_EQ(mode_class_of(def, r.mode), r.mode_class) << r.mode;
}

// Two QSOs with the same station are dupes when their slots are equal, so the tests compare slots
// with each other and do not fix their numbers. dupe_slot does not ask whether the band is
// allowed: 14MHz is not in this contest and still has a slot of its own.
TEST(dupe_slot, puts_the_qsos_that_are_dupes_together) {
  contest_definition def = read_or_fail(WINDOWS);
  // Per band and mode: three classes and "none" on each band.
  EXPECT_EQ(dupe_slot(def, B7, 0), dupe_slot(def, B7, 0));
  EXPECT_NE(dupe_slot(def, B7, 0), dupe_slot(def, B7, 2));
  EXPECT_NE(dupe_slot(def, B7, 2), dupe_slot(def, B14, 2));
  // A QSO with no mode class must not share a slot with a class on the next band down. If slots
  // were band * 3 + class with none as -1, then 7MHz with none would be 2 * 3 - 1 = 5, the same as
  // phone on 3.5MHz, 1 * 3 + 2 = 5.
  EXPECT_NE(dupe_slot(def, B7, NO_MODE_CLASS), dupe_slot(def, B35, 2));
  EXPECT_NE(dupe_slot(def, B7, 2), dupe_slot(def, B14, NO_MODE_CLASS));
  // The definition is not const here so that one text can serve the three rules. Under this one
  // the mode drops out and the band still counts.
  def.dupes = dupe_rule::per_band;
  EXPECT_EQ(dupe_slot(def, B7, 0), dupe_slot(def, B7, 2));
  EXPECT_NE(dupe_slot(def, B7, 0), dupe_slot(def, B14, 0));
  def.dupes = dupe_rule::once;
  // Band and mode both differ, and the slot is still the same: one contact with a station in the
  // whole contest.
  EXPECT_EQ(dupe_slot(def, B7, 0), dupe_slot(def, B144, 2));
}

// # stands for one digit, @ for one letter, ? for either and * for a run that may be empty; other
// characters stand for themselves in either case. The whole text must match. A run cannot simply
// take all it can: in J*1 against JA1 it has to leave the last 1 for the pattern.
TEST(pattern_matches, reads_digit_letter_either_and_any_run) {
  struct row {
    const char* pattern;
    const char* text;
    bool matches;
  };
  const row rows[] = {
      {"#", "7", true},       {"#", "A", false},      {"#", "77", false},
      {"@", "a", true},       {"@", "1", false},      {"?", "x", true},
      {"?", "5", true},       {"?", "/", false},      {"NM", "nm", true},
      {"NM", "NMX", false},   {"#*", "123", true},    {"#*", "1", true},
      {"#*", "", false},      {"*", "", true},        {"J*1", "JA1", true},
      {"J*1", "JA12", false},  // the run ends where the 1 must be last
      {"J*1*", "JA12", true}, {"@@##", "PM95", true}, {"@@##", "PM9", false},
      {"*-*", "A-B", true},   {"*-*", "AB", false},
  };
  for (const row& r : rows)
    EXPECT_EQ(pattern_matches(r.pattern, r.text), r.matches) << r.pattern << " " << r.text;
}

// Sets the kind and leaves the rest at the defaults of exchange_field, which the cases below rely
// on: a zone runs from 1 to 40, and a member field takes NM as its word for no number.
exchange_field field_of(field_kind kind) {
  exchange_field field;
  field.kind = kind;
  return field;
}

TEST(field_valid, reads_each_kind) {
  exchange_field zone = field_of(field_kind::zone);
  exchange_field ituzone = field_of(field_kind::zone);
  ituzone.low = 1;
  ituzone.high = 90;
  exchange_field code = field_of(field_kind::code);
  // Built by hand, the codes miss the upper-casing the reader does, so they must be written in
  // upper case here for "ab" to match "AB".
  code.codes = {"01", "101", "AB"};
  exchange_field power = field_of(field_kind::power);
  exchange_field two_powers = field_of(field_kind::power);
  // The field's own letters decide what is valid, so M is refused here and L passes.
  two_powers.letters = "LH";
  exchange_field pattern = field_of(field_kind::pattern);
  // One matching pattern is enough: "PM95" fits the first, "1A" the second, and "PM9" fits
  // neither.
  pattern.patterns = {"@@##", "#@"};
  const exchange_field rst = field_of(field_kind::rst), serial = field_of(field_kind::serial),
                       member = field_of(field_kind::member), name = field_of(field_kind::name);
  struct row {
    // The rows point at the fields above, so those have to live as long as the table does.
    const exchange_field* field;
    const char* text;
    bool valid;
  };
  const row rows[] = {
      {&rst, "59", true},
      {&rst, "599", true},
      {&rst, "339", true},
      {&rst, "69", false},   // readability goes to 5
      {&rst, "509", false},  // strength from 1
      {&rst, "5", false},
      {&rst, "5999", false},
      {&rst, "5NN", false},
      {&serial, "1", true},
      {&serial, "001", true},
      {&serial, "12A", false},
      {&serial, "", false},
      {&serial, "1234567890", false},  // ten digits: too long
      {&member, "1234", true},
      {&member, "NM", true},
      {&member, "nm", true},
      {&member, "N1", false},
      {&member, "", false},
      {&zone, "1", true},
      {&zone, "05", true},
      {&zone, "40", true},
      {&zone, "41", false},
      {&zone, "0", false},
      {&ituzone, "90", true},
      {&zone, "x", false},
      {&code, "01", true},
      {&code, "101", true},
      {&code, "ab", true},
      {&code, "1", false},  // a code is its text, not its number
      {&code, "102", false},
      {&power, "P", true},
      {&power, "h", true},
      {&power, "Q", false},
      {&power, "PL", false},
      {&two_powers, "M", false},
      {&two_powers, "L", true},
      {&name, "Taro", true},
      {&name, "TARO2", false},
      {&name, "", false},
      {&pattern, "PM95", true},
      {&pattern, "1A", true},
      {&pattern, "PM9", false},
      {&serial, " 12 ", true},  // the log's blanks around it are not the field
  };
  // A failure prints the kind's word, found in FIELD_KINDS by the value of the enum, so that table
  // has to keep the enum's order.
  for (const row& r : rows)
    EXPECT_EQ(field_valid(*r.field, r.text), r.valid)
        << FIELD_KINDS[static_cast<int>(r.field->kind)].word << " \"" << r.text << "\"";
}

// The prefix is the call up to and including its last digit, in upper case. With a slash, the
// longer part is the call and the shorter one says where the station is. A lone digit replaces the
// prefix's last digit, so JA1ABC/3 goes from JA1 to JA3. A designator without a digit gets a 0
// added, F to F0, and a call without one gives its first two letters and a 0, RAEM to RA0.
TEST(call_prefix, takes_the_call_to_its_last_digit_and_reads_portables) {
  struct row {
    const char* call;
    const char* prefix;
  };
  const row rows[] = {
      {"JA1ABC", "JA1"},
      {"ja1abc", "JA1"},
      {"W1AW", "W1"},
      {"4X1AB", "4X1"},
      {"2E0ABC", "2E0"},
      {"A61AB", "A61"},
      {"3DA0XYZ", "3DA0"},    // every digit before the suffix
      {"JA1ABC/3", "JA3"},    // a new call area
      {"W1AW/4", "W4"},       //
      {"JA1ABC/P", "JA1"},    // how, not where
      {"JA1ABC/QRP", "JA1"},  //
      {"JA1ABC/MM", "JA1"},   //
      {"KH6/JA1ABC", "KH6"},  // the designator stands for the call
      {"JA1ABC/KH6", "KH6"},  //
      {"F/G3ABC", "F0"},      // a designator with no digit
      {"VP2E/W1AW", "VP2"},   // equal lengths: the last part is the call
      {"RAEM", "RA0"},        // no digit at all
      {"", ""},
  };
  for (const row& r : rows) EXPECT_EQ(call_prefix(r.call), r.prefix) << r.call;
}

// The evening party's rules: the club's own stations 3, a member 2, NM 1.
constexpr std::string_view PARTY = R"(name = "Party"
bands = ["3.5MHz", "7MHz", "14MHz"]
[modes]
CW = ["CW"]
[[period]]
start = 2025-09-17T18:00:00
end = 2025-09-17T19:00:00
[[received]]
name = "rst"
kind = "rst"
[[received]]
name = "member"
kind = "member"
[[points]]
calls = ["JA1ZZZ", "JA1ZZY"]
points = 3
[[points]]
field = "member"
patterns = ["#*"]
points = 2
[[points]]
field = "member"
patterns = ["NM"]
points = 1
)";

// The rules are tried in the order of the text and the first match ends the search. JA1ZZZ with
// member number 0001 fits both the list of calls and the pattern #*, and gets 3 because the calls
// come first; swapping those rules would give 2.
TEST(qso_points, takes_the_first_rule_that_matches) {
  const contest_definition def = read_or_fail(PARTY);
  struct row {
    const char* call;
    // Runs parallel to [[received]]: the report at 0, the member field at 1. The list may be
    // shorter than the definition's, and a rule on a field that is not there does not match.
    std::vector<std::string_view> received;
    std::int64_t points;
  };
  const row rows[] = {
      {"JA1ZZZ", {"599", "0001"}, 3},  // the club's station, though a member too
      {"ja1zzy/1", {"599", "NM"}, 3},  // its base call
      {"JA2AAA", {"599", "1234"}, 2},  //
      {"JA2AAA", {"599", "nm"}, 1},    //
      {"JA2AAA", {"599", "X"}, 0},     // no rule matches
      {"JA2AAA", {"599"}, 0},          // no member field at all
      {"JA1ZZZX", {"599", "NM"}, 1},   // not the club's call
  };
  for (const row& r : rows) EXPECT_EQ(qso_points(def, r.call, r.received), r.points) << r.call;
}

// Both ends of the range are in. A rule without conditions matches whatever is left, so it has to
// stand last; put first, it would give 1 point for each zone.
TEST(qso_points, reads_a_range_and_a_rule_with_no_condition) {
  const contest_definition def = read_or_fail(R"(name = "Zones"
bands = ["14MHz"]
[modes]
CW = ["CW"]
[[period]]
start = 2025-11-08T12:00:00
end = 2025-11-09T12:00:00
[[received]]
name = "rst"
kind = "rst"
[[received]]
name = "zone"
kind = "zone"
[[points]]
field = "zone"
range = [31, 40]
points = 3
[[points]]
points = 1
)");
  struct row {
    const char* zone;
    std::int64_t points;
  };
  // The zone is compared as a number: "041" is 41, outside 31 to 40, and falls through to the last
  // rule. An empty zone is no number and does the same.
  const row rows[] = {{"31", 3}, {"40", 3}, {"30", 1}, {"05", 1}, {"041", 1}, {"", 1}};
  for (const row& r : rows) {
    const std::string_view received[] = {"599", r.zone};
    EXPECT_EQ(qso_points(def, "DL1ABC", received), r.points) << r.zone;
  }
}

// A key pairs a band with text made of the rule's index, a colon and the value, and equal keys are
// one multiplier. A rule counted once in the contest puts NO_BAND in place of the band, so JA1 on
// 7MHz and again on 14MHz gives the same key. A value that is not valid, or a call with no prefix,
// gives no key for that rule and leaves the other rules alone.
TEST(multiplier_keys, gives_one_key_a_rule_on_its_band_or_the_contest) {
  const contest_definition def = read_or_fail(R"(name = "Mults"
bands = ["7MHz", "14MHz"]
[modes]
CW = ["CW"]
[[period]]
start = 2025-11-08T12:00:00
end = 2025-11-09T12:00:00
[[received]]
name = "rst"
kind = "rst"
[[received]]
name = "zone"
kind = "zone"
[[multiplier]]
kind = "field"
field = "zone"
per = "band"
[[multiplier]]
kind = "prefix"
per = "contest"
[[points]]
points = 1
[score]
multiply = "overall"
)");
  struct row {
    int band;
    const char* call;
    const char* zone;
    std::vector<multiplier_key> keys;
  };
  const row rows[] = {
      {B7, "JA1ABC", "25", {{B7, "0:25"}, {NO_BAND, "1:JA1"}}},
      {B14, "JA1ABC", "05", {{B14, "0:5"}, {NO_BAND, "1:JA1"}}},  // zone 05 is zone 5
      {B14, "KH6/JA1ABC", "31", {{B14, "0:31"}, {NO_BAND, "1:KH6"}}},
      {B7, "JA1ABC", "41", {{NO_BAND, "1:JA1"}}},  // no zone 41: no zone multiplier
      {B7, "", "3", {{B7, "0:3"}}},                // no call, no prefix
  };
  for (const row& r : rows) {
    const std::string_view received[] = {"599", r.zone};
    EXPECT_EQ(multiplier_keys(def, r.band, r.call, received), r.keys) << r.call << " " << r.zone;
  }
}

// Both rules here see the value 10 on the same band. Without the rule's index in the text, "0:10"
// against "1:10", the two keys would be equal and one multiplier would be lost.
TEST(multiplier_keys, keeps_the_values_of_two_rules_apart) {
  const contest_definition def = read_or_fail(R"(name = "Two"
bands = ["7MHz"]
[modes]
CW = ["CW"]
[[period]]
start = 2025-11-08T12:00:00
end = 2025-11-09T12:00:00
[[received]]
name = "a"
kind = "code"
codes = ["10", "20"]
[[received]]
name = "b"
kind = "serial"
[[multiplier]]
kind = "field"
field = "a"
[[multiplier]]
kind = "field"
field = "b"
[[points]]
points = 1
)");
  const std::string_view received[] = {"10", "10"};
  const std::vector<multiplier_key> keys = multiplier_keys(def, B7, "JA1ABC", received);
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_NE(keys[0], keys[1]);
}

// A definition with the multipliers and penalties the score needs, to change by
// hand in each test.
contest_definition scored(score_rule rule, bool with_multipliers) {
  // Filled in directly, with no text and so without the reader's checks. What the score needs from
  // it is the rule, whether there are multipliers, and the penalties.
  contest_definition def;
  def.score = rule;
  // One blank rule is enough, because the score takes the multiplier counts from the totals; the
  // list being empty or not tells it whether to multiply.
  if (with_multipliers) def.multipliers.push_back({});
  def.penalties = {{"not-in-log", 2}, {"busted", 1}};
  return def;
}

TEST(contest_score, multiplies_per_band_or_over_all_and_takes_off_penalties) {
  score_totals totals;
  // Points first, then multipliers. Bands left at zero add nothing under either rule.
  totals.bands[B35] = {10, 3};
  totals.bands[B7] = {20, 5};
  struct row {
    score_rule rule;
    bool multipliers;
    std::int64_t contest_multipliers;
    // Counts of penalised QSOs, in the order of def.penalties: not-in-log, then busted. An empty
    // list takes nothing off, although the definition has two penalties.
    std::vector<std::int64_t> penalised;
    std::int64_t score;
  };
  const row rows[] = {
      {score_rule::per_band, true, 0, {}, 10 * 3 + 20 * 5},         // 130
      {score_rule::overall, true, 0, {}, (10 + 20) * (3 + 5)},      // 240
      {score_rule::overall, true, 4, {}, (10 + 20) * (3 + 5 + 4)},  // 360
      {score_rule::per_band, false, 0, {}, 10 + 20},                // no multipliers: times 1
      {score_rule::overall, false, 0, {}, 10 + 20},
      // Two QSOs not in the log cost 2 each, three busted 1 each.
      {score_rule::per_band, true, 0, {2, 3}, 130 - 2 * 2 - 3 * 1},
      {score_rule::per_band, false, 0, {20, 0}, 30 - 40},  // below 0, as it stands
  };
  for (const row& r : rows) {
    const contest_definition def = scored(r.rule, r.multipliers);
    // A fresh copy for each row, so that one row's multipliers and penalties do not carry over
    // into the next.
    score_totals t = totals;
    t.contest_multipliers = r.contest_multipliers;
    t.penalised = r.penalised;
    EXPECT_EQ(contest_score(def, t), r.score) << static_cast<int>(r.rule) << " " << r.multipliers;
  }
}

// Gives the index of the verdict's penalty, the same order that score_totals counts penalised QSOs
// in, or -1 when the verdict costs nothing extra.
TEST(penalty_of, finds_a_verdict_by_its_word) {
  const contest_definition def = scored(score_rule::per_band, false);
  EXPECT_EQ(penalty_of(def, "not-in-log"), 0);
  EXPECT_EQ(penalty_of(def, "busted"), 1);
  EXPECT_EQ(penalty_of(def, "dupe"), -1);
}

// The categories are tried in order, and the first whose tags are all in the header is the answer.
// An entry with SINGLE-OP and LOW fits both so-low and so, and so-low is found because it stands
// first; a definition has to list its narrower categories before the wider ones. Tags the category
// does not mention are ignored, so HIGH still fits so.
TEST(category_of, tells_the_category_from_the_header) {
  const contest_definition def = read_or_fail(R"(name = "Cats"
bands = ["7MHz"]
[modes]
CW = ["CW"]
[[period]]
start = 2025-11-08T12:00:00
end = 2025-11-09T12:00:00
[[received]]
name = "rst"
kind = "rst"
[[points]]
points = 1
[[category]]
name = "so-low"
cabrillo = { CATEGORY-OPERATOR = "SINGLE-OP", CATEGORY-POWER = "LOW" }
summary = ["シングルオペ低電力"]
[[category]]
name = "so"
cabrillo = { CATEGORY-OPERATOR = "SINGLE-OP" }
summary = ["SOP"]
[[category]]
name = "checklog"
)");
  struct row {
    std::vector<cabrillo_tag> tags;
    // The category as a summary sheet words it, compared in either case: "sop" finds SOP.
    const char* summary;
    int category;
  };
  const row rows[] = {
      {{{"CATEGORY-OPERATOR", "SINGLE-OP"}, {"CATEGORY-POWER", "LOW"}}, "", 0},
      {{{"category-power", " low "}, {"CATEGORY-OPERATOR", "single-op"}}, "", 0},
      {{{"CATEGORY-OPERATOR", "SINGLE-OP"}, {"CATEGORY-POWER", "HIGH"}}, "", 1},  // not all
      {{{"CATEGORY-OPERATOR", "MULTI-OP"}}, "", NO_CATEGORY},
      {{}, "シングルオペ低電力", 0},
      {{}, "sop", 1},
      {{}, "MOP", NO_CATEGORY},
      {{}, "", NO_CATEGORY},  // a category with no conditions is only given
  };
  for (const row& r : rows) EXPECT_EQ(category_of(def, r.tags, r.summary), r.category) << r.summary;
  // A category without conditions, such as checklog, is not found from a header, but it can still
  // be given by name. Names are compared without regard to case.
  EXPECT_EQ(category_named(def, "CHECKLOG"), 2);
  EXPECT_EQ(category_named(def, "so"), 1);
  EXPECT_EQ(category_named(def, "m"), NO_CATEGORY);
}

}  // namespace
