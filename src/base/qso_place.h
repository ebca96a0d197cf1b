#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/band_file.h"
#include "base/band_table.h"

// Where each QSO taken stands in the log, for naming the duplicates: per
// band, one place for each entry, in the order written. `order` counts the
// QSOs taken, so that the log's order holds across bands.
struct qso_place {
  std::int64_t where;  // the line of a text log, the number of a QSO in a saved file
  std::int64_t order;
};

struct qso_places {
  std::int64_t taken = 0;
  std::array<std::vector<qso_place>, BAND_COUNT> of_band;
  std::array<bool, BAND_COUNT> past_limit{};  // a band has gone over MAX_ENTRIES

  // The QSO that stands at `where` goes to `band`. A band past MAX_ENTRIES gets
  // no sheet and names no duplicate: its places are dropped and no more are
  // kept.
  void note(int band, std::int64_t where) {
    std::vector<qso_place>& places = of_band[static_cast<std::size_t>(band)];
    const qso_place place = {where, taken++};
    if (past_limit[static_cast<std::size_t>(band)]) return;
    if (over_limit(places.size() + 1)) {
      std::vector<qso_place>().swap(places);
      past_limit[static_cast<std::size_t>(band)] = true;
      return;
    }
    places.push_back(place);
  }
};
