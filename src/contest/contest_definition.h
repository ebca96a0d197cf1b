#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "base/band_table.h"

// A contest's rules as its sponsor writes them in a TOML file (docs/contests.md):
// plain values, read once; contest_rules.h answers the questions a scorer asks.

// Minutes since 1970-01-01 00:00 UTC of a moment in UTC, in the proleptic
// Gregorian calendar: how a period's start and end are held.
std::int64_t utc_minute(int year, int month, int day, int hour, int minute);

using band_flags = std::array<bool, BAND_COUNT>;  // by band row: is this band in?

// One stretch of the contest, in minutes since 1970-01-01 00:00 UTC: the start
// is in it, the end is not. A window of some bands only names them.
struct contest_period {
  std::int64_t start = 0, end = 0;
  band_flags bands{};
};

// The modes a class holds, upper-cased ("phone": SSB, AM, FM).
struct mode_class {
  std::string name;
  std::vector<std::string> modes;
};

enum class field_kind : std::uint8_t { rst, serial, member, zone, code, power, name, pattern };

// Every kind's word, as a definition's `kind` writes it: one row a kind, in the
// enum's order.
struct field_kind_row {
  field_kind what;
  std::string_view word;
};
inline constexpr field_kind_row FIELD_KINDS[] = {
    {field_kind::rst, "rst"},   {field_kind::serial, "serial"},   {field_kind::member, "member"},
    {field_kind::zone, "zone"}, {field_kind::code, "code"},       {field_kind::power, "power"},
    {field_kind::name, "name"}, {field_kind::pattern, "pattern"},
};
static_assert(std::size(FIELD_KINDS) == static_cast<std::size_t>(field_kind::pattern) + 1,
              "a row for every kind");

// One field of an exchange. What a kind does not use stays empty.
struct exchange_field {
  std::string name;
  field_kind kind = field_kind::serial;
  std::int64_t low = 1, high = 40;    // zone: the numbers it may be
  std::string non_member = "NM";      // member: what a station with no number sends
  std::vector<std::string> codes;     // code: the list, upper-cased
  std::string letters = "PLMH";       // power: the letters it may be
  std::vector<std::string> patterns;  // pattern: simple patterns, any of which will do
};

enum class dupe_rule : std::uint8_t { per_band, per_band_and_mode, once };

// QSO points: the first rule that a QSO matches gives its points. A rule with no
// condition matches every QSO.
struct points_rule {
  std::vector<std::string> calls;     // the worked station is one of these
  int field = -1;                     // else a received field's index, matched by:
  std::vector<std::string> patterns;  // one of these simple patterns, or
  bool by_range = false;              // its number from low to high
  std::int64_t low = 0, high = 0;
  std::int64_t points = 0;
};

enum class multiplier_source : std::uint8_t { field, prefix };

// The distinct values of a received field, or the distinct prefixes of the calls
// worked, counted on each band or once in the contest.
struct multiplier_rule {
  multiplier_source source = multiplier_source::field;
  int field = -1;  // the received field's index, for a field's values
  bool per_band = true;
};

enum class score_rule : std::uint8_t {
  per_band,  // each band's QSO points times its multipliers, summed
  overall,   // all QSO points times all multipliers
};

// The verdicts of --check a definition may give a penalty, as --check names
// them.
inline constexpr std::string_view PENALISED_VERDICTS[] = {
    "dupe",   "busted",        "not-in-log",  "wrong-band",       "wrong-mode",
    "unique", "out-of-period", "out-of-band", "invalid-exchange", "wrong-exchange",
};

// A QSO of this verdict counts nothing and costs `points` more.
struct penalty {
  std::string verdict;
  std::int64_t points = 0;
};

// A category, told from a log's header where its conditions say how, or given by
// name. Every Cabrillo tag must hold its value, or the summary sheet's category
// be one of `summary`.
struct contest_category {
  std::string name;
  std::vector<std::pair<std::string, std::string>> cabrillo;  // tag, value; upper-cased
  std::vector<std::string> summary;
};

struct contest_definition {
  std::string name;
  std::vector<contest_period> periods;
  band_flags bands{};
  std::vector<mode_class> modes;
  std::vector<exchange_field> sent, received;
  dupe_rule dupes = dupe_rule::per_band;
  std::vector<points_rule> points;
  std::vector<multiplier_rule> multipliers;
  score_rule score = score_rule::per_band;
  std::vector<penalty> penalties;
  std::vector<contest_category> categories;
};

// Where a definition is wrong: the file's name as given, the line (from 1; 0
// where the file has none to name) and why.
struct definition_error {
  std::string file;
  int line = 0;
  std::string reason;
};

using definition_result = std::variant<contest_definition, definition_error>;

// The definition that `text`, the whole of a file named `file_name`, holds.
definition_result read_contest_definition(std::string_view text, std::string_view file_name);

// "file:line: reason", as a message says it.
std::string error_message(const definition_error& error);
