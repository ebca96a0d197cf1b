#pragma once

// The QSOs a sheet passes over, named one per line where the log holds
// them, in the form compilers and editors know ("FILE:LINE: message"), so
// that an operator can go straight to each one.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/band_file.h"
#include "base/entry_record.h"
#include "base/qso_place.h"
#include "sheet/sheet_builder.h"

struct dupe_naming {
  std::string log_name;   // as opened
  bool by_mode = false;   // entries hold a mode behind their key
  bool numbered = false;  // places are QSO numbers of a saved file, not lines
};

// A QSO whose station an earlier QSO on its band put on the sheet.
struct found_dupe {
  std::int64_t order;  // among the QSOs taken, for the log's order across bands
  std::int64_t where;  // its place in the log
  std::int64_t seen;   // the place of the station's first QSO
  std::int32_t band;
  std::uint32_t name;  // of the list's names
};

// The duplicates as found, each spelt as its line only when it is written:
// the lines of a log of long calls are as long as the log, and the report
// holds them once.
struct dupe_list {
  dupe_naming naming;
  std::vector<station_name> names;  // of each station worked again, spelt once
  std::vector<found_dupe> found;    // in the log's order
};

// The words of a duplicate's line between the log's own parts, in the bytes the
// line is in (the log's): before the band, and around where the station was
// first worked, a line of a text log or a saved file's QSO number.
struct dupe_words {
  std::string_view on, before_line, after_line, before_number, after_number;
};
inline constexpr dupe_words ENGLISH_DUPE_WORDS = {" on ", " worked before at line ", "",
                                                  " worked before at ", ""};

// Appends line `i` of the list, without its line feed: "ALLJA1.TXT:123:
// JA1ABC on 14MHz CW worked before at line 45" in `words`.
void append_dupe_line(const dupe_list& list, std::size_t i, const dupe_words& words,
                      std::string& to);

// The bytes of every line of the list, a line feed behind each.
std::size_t dupe_text_size(const dupe_list& list);

// Finds, band by band as the sheets are built, every QSO whose station an
// earlier QSO on its band already put on the sheet; a station is what the
// sheet's walk makes of it.
class dupe_finder {
 public:
  // `layout` is the sheets': how a station's call is spelt from its entry.
  dupe_finder(dupe_naming naming, const sheet_layout& layout)
      : layout_(layout), list_{std::move(naming), {}, {}} {}

  // Before the band's sheet is built, which puts its entries in order: the
  // order they were written in.
  void before_sheet(const band_file& file);
  // After it: the sheet's listing, with each station's last entry, tells
  // which station each entry is. `where` says where each entry came from.
  // A station the listing left unspelt is named from its entry, line by line,
  // so that the list holds no copy of a long call beside the band's.
  // Each station worked again is named once, and a long entry that named it
  // is given up: the band no longer reads it.
  void after_sheet(int b, band_file& file, const std::vector<qso_place>& where,
                   sheet_listing& listing);

  // Everything found, in the log's order; the finder is left empty.
  dupe_list found();

 private:
  sheet_layout layout_;
  std::vector<entry_record> written_;
  dupe_list list_;
};
