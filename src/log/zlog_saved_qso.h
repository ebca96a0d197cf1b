#pragma once

// One saved QSO of zLog's own files, the 256 bytes that the older file's
// saved QSOs are and that the newer file's saved QSOs begin with.

#include <cstddef>
#include <cstdint>

#include "log/qso.h"
#include "log/qso_sink.h"
#include "log/saved_qsos.h"

inline constexpr std::size_t ZLOG_QSO_SIZE = 256;

// Whether every string's length byte stays within its field.
bool zlog_lengths_fit(const char* qso);

// Whether the saved QSO's band index and mode index are within what zLog
// writes: what tells a saved zLog file from anything else of its size.
bool zlog_indexes_fit(const char* qso);

// The saved QSO's band index.
unsigned zlog_band_index(const char* qso);

// The saved QSO as a QSO, its mode named by `modes` (an index past them is
// the last, Other), its call without the blanks around it; false for a saved
// QSO whose strings do not fit their fields, which is damaged.
bool read_zlog_qso(const char* bytes, std::int64_t number, const char* const* modes,
                   std::size_t mode_count, qso& q, qso_details& details);

// Hands each saved QSO of a zLog file to `sink`: `modes` names its modes.
template <class Sink>
saved_qso_taker zlog_qso_taker(const char* const* modes, std::size_t mode_count, Sink& sink) {
  return [modes, mode_count, &sink](const char* bytes, std::int64_t number) {
    qso q;
    qso_details details;
    if (!read_zlog_qso(bytes, number, modes, mode_count, q, details))
      return skip_damaged(sink.skipped, number, "a text of it is longer than its field");
    // The band is named by its index, which offer does not know.
    if (q.band == NO_BAND && !is_no_call(q.call))
      return skip_band_index(sink.skipped, number, zlog_band_index(bytes));
    offer(sink, q);
  };
}
