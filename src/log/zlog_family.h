#pragma once

// What the rows of zLog's exports and files share: every band of the table,
// the portable-suffix key and nine columns a station, and one console line
// for its text exports and one for its own files. A row of the family gives
// the rest.

#include <string_view>

#include "base/band_table.h"
#include "base/call_key.h"
#include "log/log_format.h"

constexpr log_format zlog_row(std::string_view recognition, log_format row) {
  row.recognition = recognition;
  row.band_count = BAND_COUNT;
  row.keyed_by = key_rule::portable_suffix;
  row.column_width = 9;
  return row;
}

// A DOS text export of zLog's.
constexpr log_format zlog_text_row(const log_format& row) {
  return zlog_row("Recognized this logfile as one of the zLog-types.\n", row);
}

// A file zLog saves.
constexpr log_format zlog_file_row(const log_format& row) {
  return zlog_row("Recognized this logfile as one of the zLog-binary-types.\n", row);
}
