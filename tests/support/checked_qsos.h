#pragma once

// Hands QSOs to the logs of a check as their readers would: each at its
// place, on its band, worked on CW on one day.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "check/check_reading.h"

namespace test_support {

struct checked_qso {
  std::size_t log;
  std::int64_t place;  // its line in its log
  int band;
  const char* call;
  const char* time;  // HHMM on 2026-06-04
};

// A QSO as a reader hands it over, taken by `qsos`.
inline void add_timed(timed_qsos& qsos, int band, std::string_view call, std::string_view mode,
                      std::string_view date, std::string_view time, std::int64_t place) {
  const qso_details details = {.date = date, .time = time};
  qsos.add({.band = band, .call = call, .mode = mode, .place = place, .details = &details});
}

inline void add_checked_qsos(std::vector<checked_log>& logs, std::span<const checked_qso> qsos) {
  for (const checked_qso& q : qsos)
    add_timed(logs[q.log].qsos, q.band, q.call, "CW", "2026-06-04", q.time, q.place);
}

}  // namespace test_support
