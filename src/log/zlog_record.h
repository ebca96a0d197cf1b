#pragma once

// A QSO record of zLog's own files, the 256 bytes that the older file's
// records are and that the newer file's records begin with.

#include <cstddef>

#include "log/qso_sink.h"

inline constexpr std::size_t ZLOG_RECORD = 256;

// Whether every string's length byte stays within its field.
bool zlog_lengths_fit(const char* record);

// Whether the record's band index and mode index are within what zLog
// writes: what tells a saved zLog file from anything else of its size.
bool zlog_indexes_fit(const char* record);

// Hands the record's QSO to `sink`, its mode named by `modes` (an index past
// them is the last, Other); a record whose strings do not fit their fields
// is counted as damaged.
void offer_zlog_record(const char* record, const char* const* modes, std::size_t mode_count,
                       qso_sink& sink);
