/*
 * Cuts log lines into fields and judges what those fields hold: a band, a frequency, a mode, a
 * call sign or a grid locator. Fixed-column lines go through read_columns, which trims each column
 * and leaves the band to the lookup its caller passes in. Nothing is allocated for text: the
 * pieces handed back are views into the caller's line and last only as long as it does. No state
 * is kept between calls, and text that does not fit is answered by a value such as NO_BAND, npos,
 * a negative number or an empty view.
 */
#include "log/qso_fields.h"

#include <algorithm>

#include "base/band_table.h"

namespace {

bool is_gap(char c) { return c == ' ' || c == '\t'; }

// ASCII only and free of the locale: bytes outside A-Z come back unchanged.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool letter_in(char c, char first, char last) {
  const char l = lower(c);
  return is_letter(c) && l >= lower(first) && l <= lower(last);
}

}  // namespace

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && is_gap(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_gap(text.back())) text.remove_suffix(1);
  return text;
}

std::string_view column_field(std::string_view line, std::size_t from, std::size_t to) {
  if (from >= line.size()) return {};
  // substr clamps the count, so a line that ends inside the column gives what is there. `to` must
  // not be below `from`, or the unsigned difference wraps and the rest of the line is taken.
  return trimmed(line.substr(from, to - from));
}

bool is_blank_line(std::string_view line) { return trimmed(line).empty(); }

void split_fields(std::string_view text, std::vector<std::string_view>& fields) {
  fields.clear();
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && is_gap(text[at])) ++at;
    const std::size_t start = at;
    while (at < text.size() && !is_gap(text[at])) ++at;
    // Trailing gaps leave `at` equal to `start`, so no empty field is added.
    if (at > start) fields.push_back(text.substr(start, at - start));
  }
}

bool equals_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         equals_ignoring_case(text.substr(0, prefix.size()), prefix);
}

std::size_t find_ignoring_case(std::string_view text, std::string_view what) {
  if (what.empty()) return 0;
  if (what.size() > text.size()) return std::string_view::npos;
  const char first = what.front();
  // A letter may stand in the text in either case, so a search for one byte would miss matches;
  // only other bytes take the quick path.
  const bool letter = (first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z');
  for (std::size_t at = 0; at + what.size() <= text.size(); ++at) {
    // The tags looked for start with '<': a search for that byte skips the
    // whole start of a log that holds none, as a zLog log does.
    if (!letter) {
      at = text.find(first, at);
      // npos is tested first, since adding to it would wrap round to a small number.
      if (at == std::string_view::npos || at + what.size() > text.size()) break;
    }
    if (equals_ignoring_case(text.substr(at, what.size()), what)) return at;
  }
  return std::string_view::npos;
}

int band_of_mhz_name(std::string_view name) {
  // The test for an empty ghz keeps an empty field from matching a row that has no such name.
  for (int b = 0; b < BAND_COUNT; ++b)
    if (equals_ignoring_case(name, BANDS[b].mhz) ||
        (!BANDS[b].ghz.empty() && equals_ignoring_case(name, BANDS[b].ghz)))
      return b;
  return NO_BAND;
}

int band_of_cabrillo_designator(std::string_view designator) {
  for (int b = 0; b < BAND_COUNT; ++b)
    if (!BANDS[b].cabrillo.empty() && (equals_ignoring_case(designator, BANDS[b].cabrillo) ||
                                       equals_ignoring_case(designator, BANDS[b].mhz)))
      return b;
  return NO_BAND;
}

int band_of_khz(long long khz) {
  for (int b = 0; b < BAND_COUNT; ++b)
    if (khz >= BANDS[b].low_khz && khz <= BANDS[b].high_khz) return b;
  return NO_BAND;
}

long long thousandths_of(std::string_view text, bool comma_too) {
  long long whole = 0;
  std::size_t at = 0;
  for (; at < text.size() && is_digit(text[at]); ++at) {
    // Tested before each multiplication, so neither this step nor the later one by 1000 can
    // overflow.
    if (whole > 1000000000000LL) return -1;
    whole = whole * 10 + (text[at] - '0');
  }
  if (at == 0) return -1;
  long long value = whole * 1000;
  if (at < text.size()) {
    if (text[at] != '.' && !(comma_too && text[at] == ',')) return -1;
    // For "14.057", 14000 gains 0, 50 and 7. From the fourth decimal on the scale is 0: digits add
    // nothing but are still checked.
    long long scale = 100;
    for (++at; at < text.size(); ++at) {
      if (!is_digit(text[at])) return -1;
      value += (text[at] - '0') * scale;
      scale /= 10;
    }
  }
  return value;
}

long long khz_of_mhz_text(std::string_view text) {
  // Finer digits than kHz do not move a frequency across a band edge that
  // matters here; more than a billion MHz is no frequency.
  const long long khz = thousandths_of(text, false);
  // A failed parse passes through: -1 / 1000 is 0, so -1 itself is returned.
  return khz / 1000 > 1000000009 ? -1 : khz;
}

std::string_view mode_of(std::string_view mode) {
  const std::string_view word = trimmed(mode);
  return word.substr(0, word.find_first_of(" \t"));
}

bool is_call_shaped(std::string_view field) {
  bool letter = false;
  for (const char c : field) {
    if (is_letter(c))
      letter = true;
    else if (!is_digit(c) && c != '/')
      return false;
  }
  return letter;
}

bool reads_as_call(std::string_view field) {
  // The locator test is needed: "PM95VR" would meet every condition below.
  if (!is_call_shaped(field) || is_grid_locator(field)) return false;
  std::string_view base;
  for (std::size_t from = 0; from <= field.size();) {
    std::size_t to = field.find('/', from);
    if (to == std::string_view::npos) to = field.size();
    if (to - from > base.size()) base = field.substr(from, to - from);
    from = to + 1;
  }
  // The length test comes first because the indexing after it needs those bytes.
  return base.size() >= 3 && !is_digit(base.back()) && !(is_digit(base[0]) && is_digit(base[1])) &&
         std::any_of(base.begin() + 1, base.end(), is_digit);
}

bool is_grid_locator(std::string_view t) {
  if (t.size() != 4 && t.size() != 6) return false;
  if (!letter_in(t[0], 'A', 'R') || !letter_in(t[1], 'A', 'R')) return false;
  if (!is_digit(t[2]) || !is_digit(t[3])) return false;
  return t.size() == 4 || (letter_in(t[4], 'A', 'X') && letter_in(t[5], 'A', 'X'));
}

bool read_columns(std::string_view line, const qso_columns& columns,
                  int (*band_of)(std::string_view), qso& q) {
  // Only the band's start is required; on false `q` is left untouched.
  if (line.size() <= columns.band_from) return false;
  q.band_text = column_field(line, columns.band_from, columns.band_to);
  q.band = band_of(q.band_text);
  q.call = column_field(line, columns.call_from, columns.call_to);
  q.mode = mode_of(column_field(line, columns.mode_from, columns.mode_to));
  return true;
}

std::string_view fields_text(const std::vector<std::string_view>& fields, std::size_t from,
                             std::size_t to) {
  if (from >= to || to > fields.size()) return {};
  // The gaps between the fields are kept, so all fields must be views into the same line.
  const char* const first = fields[from].data();
  const char* const last = fields[to - 1].data() + fields[to - 1].size();
  return {first, static_cast<std::size_t>(last - first)};
}

std::string_view base_call(std::string_view call) {
  std::string_view base;
  for (std::size_t from = 0; from <= call.size();) {
    std::size_t to = call.find('/', from);
    if (to == std::string_view::npos) to = call.size();
    // With >= a later part of equal length wins, unlike the > in reads_as_call.
    if (to - from >= base.size()) base = call.substr(from, to - from);
    from = to + 1;
  }
  return base;
}
