#pragma once

// Every band's sheet in band order, each told on its line of the report as
// it is built. The page's bands and the duplicates come from the sheets' own
// walk, and only when they were asked for.

#include <cstdint>
#include <string>
#include <vector>

#include "base/band_set.h"
#include "base/qso_place.h"
#include "run/report.h"
#include "sheet/dupe_list.h"
#include "sheet/html_page.h"
#include "sheet/sheet_builder.h"

struct sheets_wanted {
  sheet_layout layout;
  bool page = false;  // the page's bands
  // The duplicates, named as `naming` says; `places` says where each QSO
  // of a band stands in the log.
  bool dupes = false;
  dupe_naming naming;
  const qso_places* places = nullptr;
};

struct sheets_built {
  std::int32_t total = 0;             // stations on every sheet
  std::vector<page_band> page_bands;  // every band of the set; none unless asked for
  dupe_list dupes;                    // none unless asked for
};

// Builds the sheet of every band with entries, printing each band's line;
// a band over the limit is noted and ends the run as its sheet is built.
sheets_built build_sheets(const band_set& bands, const sheets_wanted& wanted, report& out);
