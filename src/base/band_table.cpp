/*
 * Holds the names, frequency edges and saved-file index of the bands in one table, and cuts a
 * band's plain name out of its console label. The saved indexes skip 3, 5 and 7, so a row number
 * cannot stand in for one.
 */
#include "base/band_table.h"

#include <cassert>

// clang-format off
const band_row BANDS[BAND_COUNT] = {
    // label       file    MHz     GHz     Cabrillo ADIF    kHz from  to       saved
    {"[1.9MHz]", ".19D", "1.9",  "",     "",     "160m",    1800,    2000,    0},
    {"[3.5MHz]", ".80D", "3.5",  "",     "",     "80m",     3500,    4000,    1},
    {"[  7MHz]", ".40D", "7",    "",     "",     "40m",     7000,    7300,    2},
    {"[ 14MHz]", ".20D", "14",   "",     "",     "20m",    14000,   14350,    4},
    {"[ 21MHz]", ".15D", "21",   "",     "",     "15m",    21000,   21450,    6},
    {"[ 28MHz]", ".10D", "28",   "",     "",     "10m",    28000,   29700,    8},
    {"[ 50MHz]", ".06D", "50",   "",     "50",   "6m",     50000,   54000,    9},
    {"[144MHz]", ".02D", "144",  "",     "144",  "2m",    144000,  148000,   10},
    {"[430MHz]", ".43D", "430",  "",     "432",  "70cm",  420000,  450000,   11},
    {"[1.2GHz]", ".12D", "1200", "1.2G", "1.2G", "23cm", 1240000, 1300000,   12},
    {"[2.4GHz]", ".24D", "2400", "2.4G", "2.3G", "13cm", 2300000, 2450000,   13},
    {"[5.6GHz]", ".56D", "5600", "5.6G", "5.7G", "6cm",  5650000, 5925000,   14},
};
// clang-format on

std::string_view band_name(int band) {
  // Indexes the table unchecked: NO_BAND must be ruled out before the call.
  std::string_view label = BANDS[band].label;
  label.remove_prefix(1);
  label.remove_suffix(1);
  // With the brackets gone, "[  7MHz]" is "  7MHz"; its first non-blank is at 2, which leaves
  // "7MHz", a view into the table's own text.
  return label.substr(label.find_first_not_of(' '));
}
