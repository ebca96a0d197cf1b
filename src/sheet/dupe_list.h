#pragma once

// The QSOs a sheet passes over, named one per line where the log holds
// them, in the form compilers and editors know ("FILE:LINE: message"), so
// that an operator can go straight to each one.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/band_file.h"
#include "base/entry_record.h"
#include "base/qso_place.h"
#include "sheet/sheet_builder.h"

struct dupe_naming {
  std::string log_name;  // as opened
  bool by_mode;          // entries hold a mode behind their key
  bool numbered;         // places are QSO numbers of a saved file, not lines
};

// Finds, band by band as the sheets are built, every QSO whose station an
// earlier QSO on its band already put on the sheet; a station is what the
// sheet's walk makes of it.
class dupe_finder {
 public:
  explicit dupe_finder(dupe_naming naming) : naming_(std::move(naming)) {}

  // Before the band's sheet is built, which puts its entries in order: the
  // order they were written in.
  void before_sheet(const band_file& file);
  // After it: the sheet's listing, with each station's last entry, tells
  // which station each entry is. `where` says where each entry came from.
  void after_sheet(int b, const band_file& file, const std::vector<qso_place>& where,
                   const sheet_listing& listing);

  // One line each, in the log's order: "ALLJA1.TXT:123: JA1ABC on 14MHz CW
  // worked before at line 45".
  std::vector<std::string> lines();

 private:
  struct found_dupe {
    std::int64_t order;
    std::string line;
  };
  dupe_naming naming_;
  std::vector<entry_record> written_;
  std::vector<found_dupe> found_;
};
