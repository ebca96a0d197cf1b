/*
 * Cuts fields out of a line of log text and judges what they hold: bands, frequencies, modes,
 * calls and grid locators. The text functions hand back views into the caller's text, so that text
 * must outlive the results. Bands come out as row numbers, with NO_BAND for a name or frequency
 * that fits none. For logs in fixed columns, offer_columns ties the pieces together: it cuts and
 * trims each column, turns the band text into a row through the function it is given, and passes
 * band, call and mode to the sink.
 */
#include "log/qso_fields.h"

#include "base/band_table.h"
#include "log/qso_sink.h"

namespace {

bool is_gap(char c) { return c == ' ' || c == '\t'; }

// ASCII letters only, whatever the locale; any other byte comes back unchanged.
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

// The range is half-open and `to` must not be below `from`, or the length wraps round and takes
// the rest of the line. A line that ends inside the column gives what it has of it.
std::string_view column_field(std::string_view line, std::size_t from, std::size_t to) {
  if (from >= line.size()) return {};
  return trimmed(line.substr(from, to - from));
}

bool is_blank_line(std::string_view line) { return trimmed(line).empty(); }

// The tokens are views into `text`. A run of gaps counts as one separator, and gaps at either end
// give no empty token.
void split_tokens(std::string_view text, std::vector<std::string_view>& tokens) {
  tokens.clear();
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && is_gap(text[at])) ++at;
    const std::size_t start = at;
    while (at < text.size() && !is_gap(text[at])) ++at;
    if (at > start) tokens.push_back(text.substr(start, at - start));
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

// An empty `what` is found at 0. The result is an offset into `text`, or npos.
std::size_t find_ignoring_case(std::string_view text, std::string_view what) {
  if (what.empty()) return 0;
  if (what.size() > text.size()) return std::string_view::npos;
  const char first = what.front();
  const bool letter = (first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z');
  for (std::size_t at = 0; at + what.size() <= text.size(); ++at) {
    // The tags looked for start with '<': a search for that byte skips the
    // whole start of a log that holds none, as a zLog log does.
    if (!letter) {
      at = text.find(first, at);
      // A hit too near the end cannot hold all of `what`, and later ones are nearer still.
      if (at == std::string_view::npos || at + what.size() > text.size()) break;
    }
    if (equals_ignoring_case(text.substr(at, what.size()), what)) return at;
  }
  return std::string_view::npos;
}

namespace {

// Who writes a band by a name: the exports that name bands in MHz, Cabrillo
// with its designators of the bands above 30 MHz, or both.
enum : unsigned char { IN_MHZ = 1, CABRILLO = 2, BOTH = IN_MHZ | CABRILLO };

struct band_name {
  std::string_view name;
  int band;
  unsigned char written_by;
};

// Every name stands for one band, whoever writes it.
constexpr band_name BAND_NAMES[] = {
    {"1.9", 0, IN_MHZ},   {"3.5", 1, IN_MHZ},     {"7", 2, IN_MHZ},       {"14", 3, IN_MHZ},
    {"21", 4, IN_MHZ},    {"28", 5, IN_MHZ},      {"50", 6, BOTH},        {"144", 7, BOTH},
    {"430", 8, BOTH},     {"432", 8, CABRILLO},   {"1200", 9, BOTH},      {"1.2G", 9, BOTH},
    {"2400", 10, BOTH},   {"2.4G", 10, IN_MHZ},   {"2.3G", 10, CABRILLO}, {"5600", 11, BOTH},
    {"5.6G", 11, IN_MHZ}, {"5.7G", 11, CABRILLO},
};

// The same name can be known to one writer and not the other: "2.4G" is row 10 in MHz but NO_BAND
// as a Cabrillo designator.
int band_named(std::string_view name, unsigned char writer) {
  for (const band_name& n : BAND_NAMES)
    if ((n.written_by & writer) != 0 && equals_ignoring_case(name, n.name)) return n.band;
  return NO_BAND;
}

}  // namespace

int band_of_mhz_name(std::string_view name) { return band_named(name, IN_MHZ); }

int band_of_cabrillo_designator(std::string_view designator) {
  return band_named(designator, CABRILLO);
}

// Both edges belong to the band, and a row's position in the table is its band number: 7050 lies
// in 7000 to 7300, so it gives 2. The -1 of an unreadable frequency lies below every range and
// gives NO_BAND.
int band_of_khz(long long khz) {
  struct edges {
    long long low, high;
  };
  static constexpr edges EDGES[BAND_COUNT] = {
      {1800, 2000},     {3500, 4000},       {7000, 7300},       {14000, 14350},
      {21000, 21450},   {28000, 29700},     {50000, 54000},     {144000, 148000},
      {420000, 450000}, {1240000, 1300000}, {2300000, 2450000}, {5650000, 5925000},
  };
  for (int b = 0; b < BAND_COUNT; ++b)
    if (khz >= EDGES[b].low && khz <= EDGES[b].high) return b;
  return NO_BAND;
}

// Gives -1 for text that is not a plain decimal number, surrounding blanks included. "7.05" gives
// 7000 + 0 * 100 + 5 * 10 = 7050; "7." passes as 7000, but ".5" fails for want of a whole part.
long long khz_of_mhz_text(std::string_view text) {
  // Whole MHz, then up to three decimals as kHz; finer digits do not move a
  // frequency across a band edge that matters here.
  long long mhz = 0;
  std::size_t at = 0;
  for (; at < text.size() && is_digit(text[at]); ++at) {
    // Checked before each further digit, so that neither this product nor the one by 1000 can
    // overflow.
    if (mhz > 100000000) return -1;
    mhz = mhz * 10 + (text[at] - '0');
  }
  if (at == 0) return -1;
  long long khz = mhz * 1000;
  if (at < text.size()) {
    if (text[at] != '.') return -1;
    long long scale = 100;
    for (++at; at < text.size(); ++at) {
      if (!is_digit(text[at])) return -1;
      khz += (text[at] - '0') * scale;
      // After three decimals the scale is 0: further digits add nothing but must still be digits.
      scale /= 10;
    }
  }
  return khz;
}

// The first word alone: "CW 599" gives "CW". Trimming comes first, as a leading blank would
// otherwise leave an empty word.
std::string_view mode_of(std::string_view mode) {
  const std::string_view word = trimmed(mode);
  return word.substr(0, word.find_first_of(" \t"));
}

// Letters, digits and slashes with at least one letter: "599" and an empty token fail, while a
// plain word such as "TEST" passes.
bool is_call_shaped(std::string_view token) {
  bool letter = false;
  for (const char c : token) {
    if (is_letter(c))
      letter = true;
    else if (!is_digit(c) && c != '/')
      return false;
  }
  return letter;
}

// Four or six characters in either case, such as "PM95" or "PM95ux". The length is tested first
// because the later tests index into the text.
bool is_grid_locator(std::string_view t) {
  if (t.size() != 4 && t.size() != 6) return false;
  if (!letter_in(t[0], 'A', 'R') || !letter_in(t[1], 'A', 'R')) return false;
  if (!is_digit(t[2]) || !is_digit(t[3])) return false;
  return t.size() == 4 || (letter_in(t[4], 'A', 'X') && letter_in(t[5], 'A', 'X'));
}

void offer_columns(std::string_view line, const qso_columns& columns,
                   int (*band_of)(std::string_view), qso_sink& sink) {
  // Columns count from 0, so a line of exactly `band_from` bytes has nothing in the band column. A
  // line that reaches the band but stops before the call is still offered, with an empty call.
  if (line.size() <= columns.band_from) {
    ++sink.skipped.cut_short;
    return;
  }
  sink.offer(band_of(column_field(line, columns.band_from, columns.band_to)),
             column_field(line, columns.call_from, columns.call_to),
             mode_of(column_field(line, columns.mode_from, columns.mode_to)));
}
