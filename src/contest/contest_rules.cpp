/*
 * Turns one QSO's call, band, mode and received texts into the answers a scorer sums: whether it
 * is in the contest, its dupe slot, its points and its multiplier keys. The scorer's totals then
 * come back through contest_score. Answers that name an entry of the definition are indexes into
 * its vectors, so their order must not change between calls. Texts from the log are trimmed and
 * upper-cased here before they are compared, while the definition's modes, codes, calls and tags
 * are compared as stored and so must already be upper-cased.
 */
#include "contest/contest_rules.h"

#include <algorithm>
#include <cassert>
#include <cstddef>

#include "base/shift_jis.h"
#include "log/qso_fields.h"

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char upper_char(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Blanks around a field are the log's spacing, not the field.

// Nine digits at most, so that every number fits.
constexpr std::size_t MAX_DIGITS = 9;

// On failure `value` may hold the digits read so far, so callers use it only after true. There is
// no sign: "-5" fails at its first character.
bool number_of(std::string_view text, std::int64_t& value) {
  if (text.empty() || text.size() > MAX_DIGITS) return false;
  value = 0;
  for (char c : text) {
    if (!is_digit(c)) return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

// A negative index turns into a huge unsigned one, so it reads as empty just as an index past the
// end does.
std::string_view field_text(std::span<const std::string_view> received, int field) {
  return static_cast<std::size_t>(field) < received.size()
             ? trimmed(received[static_cast<std::size_t>(field)])
             : std::string_view{};
}

// A field's value as its multiplier counts it: a number without leading zeros
// (zone 05 is zone 5), anything else upper-cased.
std::string field_value(const exchange_field& field, std::string_view text) {
  // Only these two kinds lose leading zeros. In the others a zero can tell two values apart: a
  // code "05" stays "05".
  std::int64_t value = 0;
  if ((field.kind == field_kind::zone || field.kind == field_kind::serial) &&
      number_of(text, value))
    return std::to_string(value);
  return upper_cased(text);
}

// The prefix of one call with no slash: up to its last digit before the letters
// that end it; with no digit, its first two characters and 0.
std::string plain_prefix(std::string_view call) {
  // Strips the letters at the end, so JA1ABC stops after the 1 and gives "JA1". A part that
  // already ends in a digit, such as KH6, is kept whole.
  std::size_t end = call.size();
  while (end > 0 && is_letter(call[end - 1])) --end;
  // Nothing but letters: F gives "F0". The substr takes what there is when the part has one
  // character.
  if (end == 0) return std::string(call.substr(0, 2)) + "0";
  return std::string(call.substr(0, end));
}

// What follows a call after a slash to say how it is worked, not where.
bool is_station_suffix(std::string_view part) {
  // Compared exactly, so the part must come upper-cased, as call_prefix passes it.
  static constexpr std::string_view SUFFIXES[] = {"P", "M", "MM", "AM", "QRP", "A"};
  return std::find(std::begin(SUFFIXES), std::end(SUFFIXES), part) != std::end(SUFFIXES);
}

// The parts are views into `call`, whose text must outlive them. There is at least one part, and
// "A//B" gives an empty one in the middle.
std::vector<std::string_view> slash_parts(std::string_view call) {
  std::vector<std::string_view> parts;
  for (std::size_t at = 0;;) {
    const std::size_t slash = call.find('/', at);
    parts.push_back(call.substr(at, slash - at));
    if (slash == std::string_view::npos) break;
    at = slash + 1;
  }
  return parts;
}

// The longest part is taken as the station's own call. On a tie the later one wins: in KH6/K1A it
// is K1A.
std::size_t base_index(const std::vector<std::string_view>& parts) {
  std::size_t base = 0;
  for (std::size_t x = 1; x < parts.size(); ++x)
    if (parts[x].size() >= parts[base].size()) base = x;
  return base;
}

bool rule_matches(const points_rule& rule, std::string_view call,
                  std::span<const std::string_view> received) {
  // A list of calls decides alone: when it is not empty, the rule's field is not looked at. Both
  // the call as logged and its base call are tried, so a listed call also matches with a portable
  // suffix.
  if (!rule.calls.empty()) {
    const std::string whole = upper_cased(trimmed(call));
    const std::string base = upper_cased(base_call(trimmed(call)));
    return std::any_of(rule.calls.begin(), rule.calls.end(),
                       [&](const std::string& c) { return c == whole || c == base; });
  }
  if (rule.field < 0) return true;
  const std::string_view text = field_text(received, rule.field);
  if (rule.by_range) {
    std::int64_t value = 0;
    // Text that is not a number is outside every range, even one that holds 0.
    return number_of(text, value) && value >= rule.low && value <= rule.high;
  }
  return std::any_of(rule.patterns.begin(), rule.patterns.end(),
                     [&](const std::string& p) { return pattern_matches(p, text); });
}

}  // namespace

bool band_allowed(const contest_definition& def, int band) {
  return band >= 0 && band < BAND_COUNT && def.bands[static_cast<std::size_t>(band)];
}

bool in_period(const contest_definition& def, int band, std::int64_t minute) {
  // Must come first: it also proves that `band` is a valid index for the period's own flags below.
  if (!band_allowed(def, band)) return false;
  return std::any_of(def.periods.begin(), def.periods.end(), [&](const contest_period& p) {
    return p.bands[static_cast<std::size_t>(band)] && minute >= p.start && minute < p.end;
  });
}

int mode_class_of(const contest_definition& def, std::string_view mode) {
  const std::string word = upper_cased(trimmed(mode));
  for (std::size_t x = 0; x < def.modes.size(); ++x)
    if (std::find(def.modes[x].modes.begin(), def.modes[x].modes.end(), word) !=
        def.modes[x].modes.end())
      return static_cast<int>(x);
  return NO_MODE_CLASS;
}

int dupe_slot(const contest_definition& def, int band, int mode_class) {
  switch (def.dupes) {
    case dupe_rule::per_band:
      return band;
    case dupe_rule::per_band_and_mode:
      // NO_MODE_CLASS takes a slot of its own on each band.
      return band * (static_cast<int>(def.modes.size()) + 1) + mode_class + 1;
    case dupe_rule::once:
      break;
  }
  return 0;
}

bool pattern_matches(std::string_view pattern, std::string_view text) {
  // Where the last `*` stood and the text it was last made to cover up to, to
  // try it one character longer when what follows it fails.
  std::size_t p = 0;
  std::size_t t = 0;
  std::size_t star = std::string_view::npos;
  std::size_t covered = 0;
  // Only the last `*` is ever retried, as an earlier one gains nothing by covering more. For "*1A"
  // on "11A", the `*` first covers nothing, A fails on the second 1, then the `*` covers one
  // character and "1A" matches the rest.
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      covered = t;
      continue;
    }
    if (p < pattern.size()) {
      const char want = pattern[p];
      const char got = text[t];
      const bool one = want == '#'   ? is_digit(got)
                       : want == '@' ? is_letter(got)
                       : want == '?' ? is_digit(got) || is_letter(got)
                                     : upper_char(want) == upper_char(got);
      if (one) {
        ++p;
        ++t;
        continue;
      }
    }
    // Reached on a mismatch and also when the pattern ends before the text; without a `*` to
    // stretch, both are final.
    if (star == std::string_view::npos) return false;
    p = star + 1;
    t = ++covered;
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // The text is used up, so what is left of the pattern may only be stars, which match nothing.
  // Empty text therefore matches "" and "*".
  return p == pattern.size();
}

bool field_valid(const exchange_field& field, std::string_view text) {
  text = trimmed(text);
  std::int64_t value = 0;
  switch (field.kind) {
    case field_kind::rst:
      // Readability 1-5, strength 1-9, and for CW a tone 1-9.
      return (text.size() == 2 || text.size() == 3) && text[0] >= '1' && text[0] <= '5' &&
             std::all_of(text.begin() + 1, text.end(), [](char c) { return c >= '1' && c <= '9'; });
    case field_kind::serial:
      return number_of(text, value);
    case field_kind::member:
      return number_of(text, value) || upper_cased(text) == field.non_member;
    case field_kind::zone:
      return number_of(text, value) && value >= field.low && value <= field.high;
    case field_kind::code:
      return std::find(field.codes.begin(), field.codes.end(), upper_cased(text)) !=
             field.codes.end();
    case field_kind::power:
      return text.size() == 1 && field.letters.find(upper_char(text[0])) != std::string::npos;
    case field_kind::name:
      // all_of is true of an empty range, so emptiness needs its own test.
      return !text.empty() && std::all_of(text.begin(), text.end(), is_letter);
    case field_kind::pattern:
      return std::any_of(field.patterns.begin(), field.patterns.end(),
                         [&](const std::string& p) { return pattern_matches(p, text); });
  }
  return false;
}

std::string call_prefix(std::string_view call) {
  const std::string whole = upper_cased(trimmed(call));
  if (whole.empty()) return {};
  // The parts point into `whole`, which therefore has to stay alive and unchanged until the
  // return.
  const std::vector<std::string_view> parts = slash_parts(whole);
  const std::size_t base = base_index(parts);
  std::string prefix = plain_prefix(parts[base]);
  for (std::size_t x = 0; x < parts.size(); ++x) {
    const std::string_view part = parts[x];
    if (x == base || part.empty() || is_station_suffix(part)) continue;
    if (part.size() == 1 && is_digit(part[0])) {
      // A new call area: the prefix's own digit gives way to it.
      std::size_t digit = prefix.size();
      while (digit > 0 && !is_digit(prefix[digit - 1])) --digit;
      if (digit > 0) prefix.erase(digit - 1);
      prefix += part;
      continue;
    }
    // Any other part is a designator and replaces the prefix outright, including a call area
    // applied before it: the first one found ends the search.
    return plain_prefix(part);
  }
  return prefix;
}

std::int64_t qso_points(const contest_definition& def, std::string_view call,
                        std::span<const std::string_view> received) {
  // Order matters: a rule without conditions hides those after it, so it belongs last.
  for (const points_rule& rule : def.points)
    if (rule_matches(rule, call, received)) return rule.points;
  return 0;
}

std::vector<multiplier_key> multiplier_keys(const contest_definition& def, int band,
                                            std::string_view call,
                                            std::span<const std::string_view> received) {
  std::vector<multiplier_key> keys;
  for (std::size_t x = 0; x < def.multipliers.size(); ++x) {
    const multiplier_rule& rule = def.multipliers[x];
    std::string value;
    if (rule.source == multiplier_source::prefix) {
      value = call_prefix(call);
    } else {
      // Not range-checked: a field rule must carry a valid index into def.received.
      const exchange_field& field = def.received[static_cast<std::size_t>(rule.field)];
      const std::string_view text = field_text(received, rule.field);
      if (field_valid(field, text)) value = field_value(field, text);
    }
    // Empty means the field was not valid, or was valid but blank, as under a pattern "*"; neither
    // is a multiplier.
    if (value.empty()) continue;
    // The rule's number keeps apart equal values of two rules.
    keys.push_back({rule.per_band ? band : NO_BAND, std::to_string(x) + ":" + value});
  }
  return keys;
}

// The index is also the place of this verdict's count in score_totals::penalised.
int penalty_of(const contest_definition& def, std::string_view verdict) {
  for (std::size_t x = 0; x < def.penalties.size(); ++x)
    if (def.penalties[x].verdict == verdict) return static_cast<int>(x);
  return -1;
}

// With 10 points and 3 multipliers on one band, 20 and 2 on another, per_band gives 30 + 40 = 70
// and overall 30 * 5 = 150. Where multipliers exist, a count of zero makes its product zero.
std::int64_t contest_score(const contest_definition& def, const score_totals& totals) {
  assert(totals.penalised.empty() || totals.penalised.size() == def.penalties.size());
  const bool multiplied = !def.multipliers.empty();
  std::int64_t score = 0;
  if (def.score == score_rule::per_band) {
    for (const band_totals& band : totals.bands)
      score += band.points * (multiplied ? band.multipliers : 1);
  } else {
    std::int64_t points = 0;
    std::int64_t multipliers = totals.contest_multipliers;
    for (const band_totals& band : totals.bands) {
      points += band.points;
      multipliers += band.multipliers;
    }
    score = points * (multiplied ? multipliers : 1);
  }
  // `penalised` may be left empty for no penalties. The score is not held at zero and can go
  // negative.
  for (std::size_t x = 0; x < totals.penalised.size() && x < def.penalties.size(); ++x)
    score -= totals.penalised[x] * def.penalties[x].points;
  return score;
}

int category_of(const contest_definition& def, std::span<const cabrillo_tag> tags,
                std::string_view summary_category) {
  const std::string summary = upper_cased(trimmed(summary_category));
  for (std::size_t x = 0; x < def.categories.size(); ++x) {
    const contest_category& category = def.categories[x];
    const bool by_tags =
        !category.cabrillo.empty() &&
        std::all_of(category.cabrillo.begin(), category.cabrillo.end(), [&](const auto& want) {
          return std::any_of(tags.begin(), tags.end(), [&](const cabrillo_tag& t) {
            return upper_cased(trimmed(t.tag)) == want.first &&
                   upper_cased(trimmed(t.value)) == want.second;
          });
        });
    const bool by_summary =
        !summary.empty() &&
        std::any_of(category.summary.begin(), category.summary.end(),
                    [&](const std::string& s) { return upper_cased(s) == summary; });
    if (by_tags || by_summary) return static_cast<int>(x);
  }
  return NO_CATEGORY;
}

int category_named(const contest_definition& def, std::string_view name) {
  const std::string wanted = upper_cased(trimmed(name));
  for (std::size_t x = 0; x < def.categories.size(); ++x)
    if (upper_cased(def.categories[x].name) == wanted) return static_cast<int>(x);
  return NO_CATEGORY;
}
