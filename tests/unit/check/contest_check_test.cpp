#include "check/contest_check.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "contest/contest_rules.h"
#include "log/qso_fields.h"

namespace {

exchange_field field_of(field_kind kind, const char* name) {
  exchange_field f;
  f.kind = kind;
  // Appended, not assigned: GCC 12's Release build sees a false overlap there.
  f.name.append(name);
  return f;
}

}  // namespace

TEST(exchange_fields, splits_an_exchange_into_the_definitions_fields) {
  const exchange_field rst = field_of(field_kind::rst, "rst");
  const exchange_field zone = field_of(field_kind::zone, "zone");
  const exchange_field area = field_of(field_kind::code, "area");
  const exchange_field power = field_of(field_kind::power, "power");
  struct row {
    const char* text;
    std::vector<exchange_field> fields;
    const char* mode;
    std::vector<std::string> expected;
  };
  const row rows[] = {
      {"599 25", {rst, zone}, "CW", {"599", "25"}},                // one part a field
      {"  599\t25 ", {rst, zone}, "CW", {"599", "25"}},            // the log's spacing
      {"599110M", {rst, area, power}, "CW", {"599", "110", "M"}},  // all glued, as zLog writes
      {"59 10M", {rst, area, power}, "SSB", {"59", "10", "M"}},    // a phone report, power glued
      {"599 25 X", {rst, zone}, "CW", {"599", "25 X"}},  // more parts: the last holds them
      {"599", {rst, zone}, "CW", {"599", ""}},           // a field missing
      {"", {rst, zone}, "CW", {"", ""}},                 // nothing received
      {"5991", {rst, zone}, "CW", {"599", "1"}},         // the RST off the front
  };
  for (const row& r : rows) {
    const std::vector<std::string_view> got = exchange_fields(r.text, r.fields, r.mode);
    EXPECT_EQ(std::vector<std::string>(got.begin(), got.end()), r.expected) << r.text;
  }
}

TEST(same_field, compares_numbers_by_value_and_codes_as_written) {
  struct row {
    field_kind kind;
    const char* received;
    const char* sent;
    bool same;
  };
  const row rows[] = {
      {field_kind::zone, "05", "5", true},       // a zone by its value
      {field_kind::serial, "012", "13", false},  // another number
      {field_kind::code, "01", "1", false},      // a code as written
      {field_kind::member, "nm", "NM", true},    // letters in any case
      {field_kind::power, "M", "H", false},
  };
  for (const row& r : rows)
    EXPECT_EQ(same_field(field_of(r.kind, "f"), r.received, r.sent), r.same)
        << r.received << " " << r.sent;
}

TEST(read_utc_time, reads_an_iso_date_and_time_in_utc) {
  struct row {
    const char* text;
    std::optional<std::int64_t> expected;
  };
  const row rows[] = {
      {"2024-03-21T19:00", utc_minute(2024, 3, 21, 19, 0)},
      {"2024-03-21T19:00:00Z", utc_minute(2024, 3, 21, 19, 0)},  // seconds and zone letter
      {"2024-02-29T23:59", utc_minute(2024, 2, 29, 23, 59)},     // a leap day
      {"2023-02-29T00:00", std::nullopt},                        // no such day
      {"2024-03-21 19:00", std::nullopt},                        // no T
      {"2024-03-21T24:00", std::nullopt},
      {"2024-3-21T19:00", std::nullopt},
  };
  for (const row& r : rows) EXPECT_EQ(read_utc_time(r.text), r.expected) << r.text;
}

namespace {

constexpr const char* ZONE_CONTEST = R"(name = "T"
bands = ["7MHz", "14MHz"]
[modes]
CW = ["CW"]
[[period]]
start = 2026-06-04T00:00:00
end = 2026-06-04T01:00:00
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
[[multiplier]]
kind = "field"
field = "zone"
[score]
penalties = { not-in-log = 1 }
)";

struct logged {
  int khz;
  const char* call;
  const char* time;
  const char* sent;
  const char* received;
};

checked_log log_of(const char* own, const std::vector<logged>& qsos) {
  checked_log log;
  log.own_call = own;
  log.checked = true;
  log.keeps_exchanges = true;
  std::int64_t place = 1;
  for (const logged& q : qsos) {
    const qso_details d = {
        .date = "2026-06-04", .time = q.time, .sent = q.sent, .received = q.received, .khz = q.khz};
    log.qsos.add({.band = band_of_khz(q.khz),
                  .call = q.call,
                  .mode = "CW",
                  .place = place++,
                  .details = &d});
    log.exchanges.add(d);
  }
  return log;
}

}  // namespace

// Worked by hand: JA1AAA's 14 MHz band holds 1 + 3 points and zones 25 and
// 35, its 7 MHz band 1 point and zone 25: 4 * 2 + 1 * 1 = 9, less 1 for the
// QSO JA2BBB did not log. Zone 50 is refused, 01:00 is past the end, 21 MHz
// no band of the contest; JA2BBB copied 24 where JA1AAA sent 23.
TEST(judge_contest, gives_the_contests_verdicts_and_scores_what_stands) {
  const definition_result read = read_contest_definition(ZONE_CONTEST, "t.toml");
  ASSERT_TRUE(std::holds_alternative<contest_definition>(read));
  const contest_rules_given rules{std::get<contest_definition>(read), true};
  std::vector<checked_log> logs;
  logs.push_back(log_of("JA1AAA", {{14025, "JA2BBB", "0000", "599 23", "599 25"},
                                   {14030, "JA3CCC", "0010", "599 23", "599 35"},
                                   {7025, "JA2BBB", "0020", "599 23", "599 25"},
                                   {7030, "JA4DDD", "0030", "599 23", "599 25"},
                                   {14035, "JA5EEE", "0040", "599 23", "599 50"},
                                   {14040, "JA6FFF", "0100", "599 23", "599 10"},
                                   {21025, "JA7GGG", "0050", "599 23", "599 10"}}));
  logs.push_back(log_of("JA2BBB", {{14025, "JA1AAA", "0000", "599 25", "599 24"}}));
  check_verdicts v = check_logs_against(logs, {});
  const contest_results results = judge_contest(rules, logs, v);
  const std::vector<verdict> expected = {
      verdict::matched,          verdict::unique,        verdict::not_in_log,  verdict::unique,
      verdict::invalid_exchange, verdict::out_of_period, verdict::out_of_band,
  };
  EXPECT_EQ(v.logs[0].of_qso, expected);
  ASSERT_NE(results.detail_of(0, 4), nullptr);
  EXPECT_EQ(*results.detail_of(0, 4), "zone: 50 received");
  EXPECT_EQ(*results.detail_of(0, 6), "21025 kHz");
  EXPECT_EQ(results.detail_of(0, 0), nullptr);  // matched: the check's own detail
  const log_score& a = results.scores[0];
  EXPECT_EQ(a.points, 5);
  EXPECT_EQ(a.multipliers, 3);
  EXPECT_EQ(a.penalties, 1);
  EXPECT_EQ(a.checked, 8);
  EXPECT_EQ(v.logs[1].of_qso, std::vector<verdict>{verdict::wrong_exchange});
  EXPECT_EQ(*results.detail_of(1, 0), "zone: 24 received, 23 sent");
  EXPECT_EQ(results.scores[1].checked, 0);
}

namespace {

contest_definition dupes_of(dupe_rule rule) {
  contest_definition def;
  def.dupes = rule;
  def.modes = {{"CW", {"CW"}}, {"phone", {"SSB", "FM"}}};
  return def;
}

// Band rows as the band table numbers them: any two distinct rows do.
constexpr int B40 = 3;
constexpr int B20 = 4;

}  // namespace

TEST(dupes_by_rule, per_band_repeats_a_call_on_one_band_whatever_the_mode) {
  const dupe_candidate qsos[] = {
      {"JA1AAA", "CW", B40, 100},   // 0: counts
      {"JA1AAA", "SSB", B40, 110},  // 1: the same band: repeats 0
      {"JA1AAA", "CW", B20, 120},   // 2: another band: counts
      {"JA2BBB", "CW", B40, 130},   // 3: another call: counts
  };
  EXPECT_EQ(dupes_by_rule(dupes_of(dupe_rule::per_band), qsos),
            (std::vector<std::size_t>{COUNTS, 0, COUNTS, COUNTS}));
}

TEST(dupes_by_rule, per_band_and_mode_keeps_the_mode_classes_apart) {
  const dupe_candidate qsos[] = {
      {"JA1AAA", "CW", B40, 100},   // 0: counts
      {"JA1AAA", "SSB", B40, 110},  // 1: phone on the band: counts
      {"JA1AAA", "FM", B40, 120},   // 2: phone again, another mode of its class: repeats 1
      {"JA1AAA", "cw", B40, 130},   // 3: CW again, the mode in small letters: repeats 0
      {"JA1AAA", "FM", B20, 140},   // 4: phone on another band: counts
  };
  EXPECT_EQ(dupes_by_rule(dupes_of(dupe_rule::per_band_and_mode), qsos),
            (std::vector<std::size_t>{COUNTS, COUNTS, 1, 0, COUNTS}));
}

TEST(dupes_by_rule, once_counts_one_qso_with_a_station_in_the_contest) {
  const dupe_candidate qsos[] = {
      {"JA1AAA", "CW", B40, 100},   // 0: counts
      {"JA1AAA", "SSB", B20, 110},  // 1: another band and mode: still repeats 0
      {"JA2BBB", "CW", B20, 120},   // 2: counts
  };
  EXPECT_EQ(dupes_by_rule(dupes_of(dupe_rule::once), qsos),
            (std::vector<std::size_t>{COUNTS, 0, COUNTS}));
}

TEST(dupes_by_rule, the_first_in_time_counts_whatever_the_logs_order) {
  const dupe_candidate qsos[] = {
      {"JA1AAA", "CW", B40, 200},      // 0: made after 1: repeats it
      {"JA1AAA", "CW", B40, 100},      // 1: counts
      {"JA1AAA", "CW", B40, NO_TIME},  // 2: no time: after those with one
      {"JA1AAA", "CW", B40, 100},      // 3: the same time as 1, later in the log: repeats 1
  };
  EXPECT_EQ(dupes_by_rule(dupes_of(dupe_rule::per_band), qsos),
            (std::vector<std::size_t>{1, COUNTS, 1, 1}));
}

TEST(dupes_by_rule, a_qso_outside_the_contest_takes_no_slot) {
  const dupe_candidate qsos[] = {
      {"JA1AAA", "CW", B40, 100, false},  // 0: out of the period: neither counts nor repeats
      {"JA1AAA", "CW", B40, 110},         // 1: the first that counts
      {"JA1AAA", "CW", B40, 120},         // 2: repeats 1, not 0
      {"JA1AAA", "CW", B40, 130, false},  // 3: outside again: no dupe of 1
  };
  EXPECT_EQ(dupes_by_rule(dupes_of(dupe_rule::per_band), qsos),
            (std::vector<std::size_t>{COUNTS, COUNTS, 1, COUNTS}));
}

// One QSO with a station in the contest, which runs from 00:30: JA1AAA's
// 00:20 QSO is out of the period, so the 00:40 one is the first that counts
// though the matching set it aside as its dupe; the 00:50 one, on another
// band, is its dupe by the rule, and JA2BBB's side of it stays matched.
TEST(judge_contest, judges_dupes_by_the_definitions_rule) {
  std::string text = ZONE_CONTEST;
  text.replace(text.find("[modes]"), 0, "dupes = \"once\"\n");
  text.replace(text.find("T00:00:00"), 9, "T00:30:00");
  text.replace(text.find("T01:00:00"), 9, "T01:30:00");
  const definition_result read = read_contest_definition(text, "t.toml");
  ASSERT_TRUE(std::holds_alternative<contest_definition>(read));
  const contest_rules_given rules{std::get<contest_definition>(read), true};
  std::vector<checked_log> logs;
  logs.push_back(log_of("JA1AAA", {{14025, "JA2BBB", "0020", "599 23", "599 25"},
                                   {14030, "JA2BBB", "0040", "599 23", "599 25"},
                                   {7025, "JA2BBB", "0050", "599 23", "599 25"}}));
  logs.push_back(log_of("JA2BBB", {{7025, "JA1AAA", "0050", "599 25", "599 23"}}));
  check_verdicts v = check_logs_against(logs, {});
  ASSERT_EQ(v.logs[0].of_qso[1], verdict::dupe);  // the matching's own dupe
  ASSERT_EQ(v.logs[0].of_qso[2], verdict::matched);
  const contest_results results = judge_contest(rules, logs, v);
  EXPECT_EQ(v.logs[0].of_qso,
            (std::vector<verdict>{verdict::out_of_period, verdict::unchecked, verdict::dupe}));
  EXPECT_EQ(v.logs[0].partner[1], NO_QSO);
  EXPECT_EQ(v.logs[0].partner[2], 1U);  // log 0, its QSO 1
  ASSERT_NE(results.detail_of(0, 1), nullptr);
  EXPECT_EQ(*results.detail_of(0, 1), "not a dupe by the contest's rules; not matched");
  EXPECT_EQ(v.logs[1].of_qso, std::vector<verdict>{verdict::matched});
  // The 00:40 QSO alone counts: 1 point, zone 25 on 14 MHz.
  EXPECT_EQ(results.scores[0].points, 1);
  EXPECT_EQ(results.scores[0].multipliers, 1);
  EXPECT_EQ(results.scores[0].checked, 1);
}
