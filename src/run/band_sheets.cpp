#include "run/band_sheets.h"

#include <cassert>
#include <cstddef>
#include <string>

#include "base/band_file.h"
#include "base/band_table.h"
#include "base/failure.h"
#include "base/shown_text.h"
#include "sheet/sheet_groups.h"

sheets_built build_sheets(const band_set& bands, const sheets_wanted& wanted, report& out) {
  assert(!wanted.dupes || wanted.places != nullptr);
  sheets_built built;
  sheet_carry carry;
  sheet_workspace work;
  dupe_finder dupes(wanted.naming, wanted.layout);
  const bool listed = wanted.page || wanted.dupes;
  for (int b = 0; b < bands.count(); ++b) {
    band_file& file = bands[b];
    if (wanted.page) built.page_bands.push_back({std::string(band_name(b)), file.name, 0, {}});
    if (file.entry_count == 0) {
      print_empty_band(out, b, file.name);
      continue;
    }
    // A failure while the sheet is built ends the run with its message on this line.
    print_band_start(out, b, file.name);
    // A contest rarely comes near the limit: a log past it is most often a
    // whole logbook exported, which its logger can cut down to the contest.
    if (over_limit(file))
      out.notes.append(
          "tarvik: " + shown(file.name) + ": more than " + std::to_string(MAX_ENTRIES) +
          " QSOs on one band; this program keeps at most " + std::to_string(MAX_ENTRIES) +
          " per band; export only the contest's QSOs from your logger\n");
    sheet_listing listing;
    listing.with_entries = wanted.dupes;
    listing.long_unspelt = true;
    if (wanted.dupes) or_out_of_memory(operation::BUILD_SHEET, [&] { dupes.before_sheet(file); });
    const std::int16_t stations =
        build_sheet(file, wanted.layout, carry, work, listed ? &listing : nullptr);
    print_band_count(out, stations);
    built.total += stations;
    or_out_of_memory(operation::BUILD_SHEET, [&] {
      if (wanted.dupes)
        dupes.after_sheet(b, file, wanted.places->of_band[static_cast<std::size_t>(b)], listing);
      // Last: the page takes the calls and modes, each long one spelt as the
      // band gives up its entry.
      if (wanted.page) {
        spell_long_stations(file, wanted.layout, listing.stations);
        built.page_bands.back().stations = stations;
        built.page_bands.back().groups = page_groups(listing.stations);
      }
    });
    // Nothing reads the band's long entries any more.
    if (listed) release_long_entries(file);
  }
  if (wanted.dupes)
    built.dupes = or_out_of_memory(operation::BUILD_SHEET, [&] { return dupes.found(); });
  return built;
}
