#pragma once

#include <string_view>

// Every band a log can name, from 1.9 MHz to 5.6 GHz. Band files are created,
// removed and reported in this order; a format that knows fewer bands uses the
// first rows.
inline constexpr int BAND_COUNT = 12;

struct band_row {
  std::string_view label;      // on the console, eight characters
  std::string_view extension;  // of the band file, dot included
};

extern const band_row BANDS[BAND_COUNT];

// The row of a QSO whose band is none of these.
inline constexpr int NO_BAND = -1;

// The band as a text names it: its label without the brackets and blanks
// ("1.9MHz", "7MHz", "1.2GHz").
std::string_view band_name(int band);
