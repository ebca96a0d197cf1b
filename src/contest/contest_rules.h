#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/band_table.h"
#include "contest/contest_definition.h"

// What a contest's definition says of one QSO, and the score from what its QSOs
// add up to: pure functions over the definition, over plain texts and numbers,
// so that a scorer adapts its QSOs to them. Bands are rows of the band table.

bool band_allowed(const contest_definition& def, int band);

// In a period of the contest that covers the band: from its start, up to but not
// at its end.
bool in_period(const contest_definition& def, int band, std::int64_t minute);

inline constexpr int NO_MODE_CLASS = -1;

// The index in def.modes of the class holding `mode` (case ignored);
// NO_MODE_CLASS for a mode the contest does not allow.
int mode_class_of(const contest_definition& def, std::string_view mode);

// Two QSOs with one station are dupes when they are in the same slot.
int dupe_slot(const contest_definition& def, int band, int mode_class);

// Does `text` read as the field's kind asks? Letters in any case.
bool field_valid(const exchange_field& field, std::string_view text);

// A simple pattern: `#` a digit, `@` a letter, `?` a letter or a digit, `*` any
// run of characters, none too; any other character itself, letters in any case.
bool pattern_matches(std::string_view pattern, std::string_view text);

// The call's prefix, upper-cased (docs/contests.md says the rule): the base call
// up to its last digit, "JA1" of JA1ABC; a digit after a slash moves it to that
// call area, JA3 of JA1ABC/3; a designator before or after it stands for it,
// KH6 of KH6/JA1ABC; no digit, 0 after the first two letters, F0 of F/G3ABC.
std::string call_prefix(std::string_view call);

// The points of a QSO with `call` whose received fields are `received`, in the
// order of def.received (a field not there reads as empty): the first rule it
// matches, 0 where none does.
std::int64_t qso_points(const contest_definition& def, std::string_view call,
                        std::span<const std::string_view> received);

// A multiplier that a QSO counts: QSOs whose keys are equal count it once. `band`
// is the band it is counted on, NO_BAND for one counted once in the contest.
struct multiplier_key {
  int band = NO_BAND;
  std::string key;
  bool operator==(const multiplier_key&) const = default;
};

// One key for each multiplier rule the QSO counts for; a field whose text its
// kind does not accept counts none.
std::vector<multiplier_key> multiplier_keys(const contest_definition& def, int band,
                                            std::string_view call,
                                            std::span<const std::string_view> received);

// The index in def.penalties of a verdict's penalty (as --check names the
// verdict); -1 when it has none.
int penalty_of(const contest_definition& def, std::string_view verdict);

// What the QSOs that count add up to, and the QSOs that cost a penalty.
struct band_totals {
  std::int64_t points = 0;
  std::int64_t multipliers = 0;  // the distinct keys counted on this band
};
struct score_totals {
  std::array<band_totals, BAND_COUNT> bands{};
  std::int64_t contest_multipliers = 0;  // the distinct keys counted once in the contest
  std::vector<std::int64_t> penalised;   // QSOs of each of def.penalties, in its order
};

// The score: QSO points times multipliers (per band summed, or over all, as the
// definition says; times 1 where it has no multipliers), less every penalty.
std::int64_t contest_score(const contest_definition& def, const score_totals& totals);

// A Cabrillo header line, CATEGORY-OPERATOR: SINGLE-OP as its tag and value.
struct cabrillo_tag {
  std::string_view tag, value;
};

inline constexpr int NO_CATEGORY = -1;

// The index in def.categories of the first category whose conditions a log's
// header meets: all its Cabrillo tags among `tags`, or the summary sheet's
// category one of its words; NO_CATEGORY when none does.
int category_of(const contest_definition& def, std::span<const cabrillo_tag> tags,
                std::string_view summary_category);

// The category a name gives (case ignored); NO_CATEGORY when none is so named.
int category_named(const contest_definition& def, std::string_view name);
