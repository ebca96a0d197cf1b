#pragma once

// Builds the sheet of every band that holds entries, in band files created
// in the working directory, as a run does, and gives the duplicates that the
// walk over their stations found.

#include <array>
#include <string>
#include <vector>

#include "base/band_file.h"
#include "base/band_table.h"
#include "base/qso_place.h"
#include "sheet/dupe_list.h"
#include "sheet/sheet_builder.h"
#include "support/page_text.h"

inline std::vector<std::string> dupes_through_sheets(std::array<band_file, BAND_COUNT>& bands,
                                                     int count, const qso_places& places,
                                                     key_rule key, const dupe_naming& naming) {
  const sheet_layout layout{8, 12, key, naming.by_mode};
  sheet_carry carry;
  sheet_workspace work;
  dupe_finder finder(naming, layout);
  for (int b = 0; b < count; ++b) {
    band_file& band = bands[static_cast<std::size_t>(b)];
    if (band.entry_count == 0) continue;
    band.name = "BAND." + std::to_string(b);
    const input_file none;
    EXPECT_TRUE(create_output(band.output, band.name, none));
    sheet_listing listing;
    listing.with_entries = true;
    finder.before_sheet(band);
    build_sheet(band, layout, carry, work, &listing);
    finder.after_sheet(b, band, places.of_band[static_cast<std::size_t>(b)], listing);
  }
  return test_support::dupe_lines(finder.found());
}
