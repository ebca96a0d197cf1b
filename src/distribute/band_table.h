#pragma once

#include <string_view>

#include "run/run_state.h"

struct band_row {
  std::string_view label;      // console label, eight characters
  std::string_view extension;  // band file extension, dot included
  bool zlog_only;              // a CCC-type log has no such band
};

// The twelve bands in their binding order: files are created, closed, deleted
// and reported in it.
extern const band_row BANDS[BAND_COUNT];

// Bands a CCC-type log uses: the first six rows.
inline constexpr int CCC_BAND_COUNT = 6;

int band_count_for(log_kind type);

// Columns a line must reach before its band can be read from it.
inline constexpr std::size_t ZLOG_BAND_COLUMN = 61;
inline constexpr std::size_t ZLOG_MODE_COLUMN = 64;
inline constexpr std::size_t CCC_BAND_COLUMN = 14;

// The band row of a QSO line, or -1 when it names no band or ends before its
// band columns. `line` has no line end.
int route_zlog_line(std::string_view line);
int route_ccc_line(std::string_view line);
