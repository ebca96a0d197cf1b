#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/band_table.h"

// Where each QSO taken stands in the log, for naming the duplicates: per
// band, one place for each entry, in the order written. `order` counts the
// QSOs taken, so that the log's order holds across bands.
struct qso_place {
  std::int64_t where;  // the line of a text log, the number of a QSO in a saved file
  std::int64_t order;
};

struct qso_places {
  const std::int64_t* counter = nullptr;  // where the QSO read last stands
  std::int64_t taken = 0;
  std::array<std::vector<qso_place>, BAND_COUNT> of_band;

  // The QSO read last goes to `band`.
  void note(int band) { of_band[static_cast<std::size_t>(band)].push_back({*counter, taken++}); }
};
