#pragma once

// What the exports of other logging programs have in common: trimmed fixed
// columns, fields between blanks or tabs, bands named in MHz or given as a
// frequency, and call signs told from the exchange around them.

#include <cstddef>
#include <string_view>
#include <vector>

#include "log/qso.h"

// Columns `from` up to but not including `to` of `line` (as far as the line
// goes), without the blanks around them.
std::string_view column_field(std::string_view line, std::size_t from, std::size_t to);

std::string_view trimmed(std::string_view text);

// Whether the line holds nothing but blanks and tabs.
bool is_blank_line(std::string_view line);

// The fields of `text` between blanks and tabs, into `fields` (cleared
// first). A token, by contrast, ends at a blank only (base/tokens.h).
void split_fields(std::string_view text, std::vector<std::string_view>& fields);

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix);
bool equals_ignoring_case(std::string_view a, std::string_view b);
// Where `what` first stands in `text`, letters of either case alike; npos when
// nowhere.
std::size_t find_ignoring_case(std::string_view text, std::string_view what);

// The band row of a band named in MHz as the logging programs write it:
// "1.9", "3.5", "7", ... "5600", and "1.2G", "2.4G", "5.6G". NO_BAND otherwise.
int band_of_mhz_name(std::string_view name);

// The band row of a Cabrillo band designator ("50", "432", "1.2G", "5.7G");
// NO_BAND otherwise, and for a frequency in kHz.
int band_of_cabrillo_designator(std::string_view designator);

// The band row of a frequency in kHz inside one of the twelve bands' edges.
int band_of_khz(long long khz);

// A number with at most one decimal mark, a point (or, where `comma_too`,
// a comma), in thousandths ("14.057" is 14057; finer digits are dropped);
// negative when the text is no such number or its whole part passes 10^12.
long long thousandths_of(std::string_view text, bool comma_too);

// A frequency in MHz with a decimal point ("14.025"), in whole kHz; negative
// when the text is no such number.
long long khz_of_mhz_text(std::string_view text);

// Where a fixed-column export keeps a QSO's call, band and mode: columns
// `from` up to but not including `to`.
struct qso_columns {
  std::size_t call_from, call_to;
  std::size_t band_from, band_to;
  std::size_t mode_from, mode_to;
};

// The call, band (as `band_of` reads it) and mode of one fixed-column line
// into `q`; false for a line that ends before its band, a QSO cut short.
bool read_columns(std::string_view line, const qso_columns& columns,
                  int (*band_of)(std::string_view), qso& q);

// The text of `fields` from..to (views into one line), as it stands between
// the first and the last of them; empty when from == to.
std::string_view fields_text(const std::vector<std::string_view>& fields, std::size_t from,
                             std::size_t to);

// The mode of a mode field: its first word, empty when it has none.
std::string_view mode_of(std::string_view mode);

// Letters, digits and '/' only, and at least one letter.
bool is_call_shaped(std::string_view field);

// Whether a field reads as a call, the one rule every reader and the check
// go by: call-shaped, no grid locator, and in the longest of its '/' parts
// at least three bytes, a digit behind the first, at most one digit first
// and a letter last. A serial glued to a name ("599VANNI164"), a count
// ("2POINTS") or a contest's name ("ACAG") is none.
bool reads_as_call(std::string_view field);

// A call without its portable designators, the part that names the station:
// of its parts between '/'s the longest, the last of equal ones ("JA1ABC" of
// "KH6/JA1ABC" and of "JA1ABC/QRP"), in the case it is written in. One rule
// for the check's portable busts and a contest's points by the worked call.
std::string_view base_call(std::string_view call);

// A Maidenhead locator: two letters A-R, two digits, perhaps two letters A-X.
bool is_grid_locator(std::string_view t);
