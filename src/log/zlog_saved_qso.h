#pragma once

// One saved QSO of zLog's own files, the 256 bytes that the older file's
// saved QSOs are and that the newer file's saved QSOs begin with.

#include <cstddef>

#include "log/qso_sink.h"

inline constexpr std::size_t ZLOG_QSO_SIZE = 256;

// Whether every string's length byte stays within its field.
bool zlog_lengths_fit(const char* qso);

// Whether the saved QSO's band index and mode index are within what zLog
// writes: what tells a saved zLog file from anything else of its size.
bool zlog_indexes_fit(const char* qso);

// Hands the saved QSO to `sink`, its mode named by `modes` (an index past
// them is the last, Other); a saved QSO whose strings do not fit their fields
// is counted as damaged.
void offer_zlog_qso(const char* qso, const char* const* modes, std::size_t mode_count,
                    qso_sink& sink);
