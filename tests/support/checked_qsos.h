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

inline void add_checked_qsos(std::vector<checked_log>& logs, std::span<const checked_qso> qsos) {
  std::int64_t place = 0;
  for (checked_log& l : logs) l.qsos.counter = &place;
  for (const checked_qso& q : qsos) {
    place = q.place;
    logs[q.log].qsos.add(q.band, q.call, "CW", {"2026-06-04", q.time});
  }
  for (checked_log& l : logs) l.qsos.counter = nullptr;
}

}  // namespace test_support
