#pragma once

// A slow, plain model of what the program must make of its entries, written
// from the documented behaviour with strings and standard algorithms only, so
// that the fast paths (word-wise keys and comparisons, token masks, the radix
// order) are checked against something that shares none of their tricks.
// What it says of the page reads Shift_JIS with the program's own decoder,
// which its unit tests judge character by character; the escaping, the
// order and the structure are the model's.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/call_key.h"
#include "sheet/sheet_builder.h"

// Token n (from 1) of a text: runs of bytes other than the blank.
std::string model_token(std::string_view text, int n);

// A call's key under a rule: reversed, or for the portable rule the part up to
// the first slash that follows another byte reversed, one slash, and the
// first run of non-slashes behind the slashes there.
std::string model_key(key_rule rule, std::string_view call);

// The entries that reach a sheet, in sheet order: sorted byte-wise, and of
// every run of neighbours equal in tokens 1 and 2 only the last.
std::vector<std::string> model_stations(std::vector<std::string> entries);

// The sheet's bytes for a band file `name` holding `entries`; `column_count`
// carries from one band to the next as the program's does. Headings in UTF-8
// where the layout asks for it.
std::string model_sheet(const std::string& name, const std::vector<std::string>& entries,
                        const sheet_layout& layout, std::int16_t& column_count);

// "<label> : <name>" and the count field of a band's report line.
std::string model_band_line(int band, const std::string& name, int stations);

// Log bytes as the page shows them: each Shift_JIS character in UTF-8, and
// the four characters that mean something to HTML as their entities.
std::string model_page_text(std::string_view bytes);

// Log bytes as the page puts them inside a quoted CSS string: the
// characters that would end it, bend it or be markup to an XML reader as
// hexadecimal escapes, the rest in UTF-8.
std::string model_css_text(std::string_view bytes);

// What the page must hold of band `band`'s sheet, in this order inside one
// section: the section's opening, then every group's heading and every
// station of the sheet as a list item, escaped.
std::vector<std::string> model_page_band(int band, const std::vector<std::string>& entries,
                                         key_rule rule, bool by_mode);

// A QSO as the log holds it, for naming the duplicates.
struct model_qso {
  int band;
  std::string entry;
  std::int64_t line;  // from 1, the log's first line included
};

// The duplicates' lines for `qsos` in the log's order: one for every QSO whose
// station (key and mode) an earlier QSO on its band had, naming both lines.
std::vector<std::string> model_dupe_lines(const std::string& log_name,
                                          const std::vector<model_qso>& qsos, key_rule rule,
                                          bool by_mode);

// The page's section of the duplicates' lines, whole.
std::string model_page_dupes(const std::vector<std::string>& lines);

// Whether `bytes` are well-formed UTF-8: no stray trail byte, no overlong or
// surrogate form, nothing past U+10FFFF.
bool is_utf8(std::string_view bytes);
