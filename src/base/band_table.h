#pragma once

#include <cstdint>
#include <string_view>

// Every band a log can name, from 1.9 MHz to 5.6 GHz. Band files are created,
// removed and reported in this order; a format that knows fewer bands uses the
// first rows.
inline constexpr int BAND_COUNT = 12;

// One band, with every name and edge a log format or a file gives it.
struct band_row {
  std::string_view label;      // on the console, eight characters
  std::string_view extension;  // of the band file, dot included
  // In MHz as the DOS text exports write it ("1.9", "430", "1200"); the
  // column logs tell the bands apart by its last characters.
  std::string_view mhz;
  // The short form of a band above 1 GHz ("1.2G"); empty below.
  std::string_view ghz;
  // Cabrillo's designator of a band above 30 MHz ("432", "2.3G"), which it
  // may also name in MHz; empty for the bands it gives in kHz only.
  std::string_view cabrillo;
  std::string_view adif;           // ADIF's band name ("160m", "70cm")
  std::int64_t low_khz, high_khz;  // the frequencies on the band, both edges included
  std::uint8_t saved_index;        // the band index of zLog's and CTESTWIN's saved files
};

extern const band_row BANDS[BAND_COUNT];

// The row of a QSO whose band is none of these.
inline constexpr int NO_BAND = -1;

// The band as a text names it: its label without the brackets and blanks
// ("1.9MHz", "7MHz", "1.2GHz").
std::string_view band_name(int band);
