/*
 * Finds the band of a log line from a few characters at fixed columns, without parsing a number.
 * The routing functions return a row of BANDS, or -1 for no band. Rows both log kinds use come
 * first, so band_count_for can limit a CCC log to a prefix.
 */
#include "distribute/band_table.h"

const band_row BANDS[BAND_COUNT] = {
    {"[1.9MHz]", ".19D", false}, {"[3.5MHz]", ".80D", false}, {"[  7MHz]", ".40D", false},
    {"[ 14MHz]", ".20D", false}, {"[ 21MHz]", ".15D", false}, {"[ 28MHz]", ".10D", false},
    {"[ 50MHz]", ".06D", true},  {"[144MHz]", ".02D", true},  {"[430MHz]", ".43D", true},
    {"[1.2GHz]", ".12D", true},  {"[2.4GHz]", ".24D", true},  {"[5.6GHz]", ".56D", true},
};

int band_count_for(log_kind type) { return type == log_kind::zlog ? BAND_COUNT : CCC_BAND_COUNT; }

int route_zlog_line(std::string_view line) {
  // The frequency in MHz is right-aligned to end in column 61; its last few
  // characters tell every band apart.
  if (line.size() <= ZLOG_BAND_COLUMN) return -1;
  switch (line[61]) {
    case '9':
      return 0;
    case '5':
      return 1;
    case '7':
      return 2;
    case '4':
      // 14 and 144 both end in 4; the character before it decides.
      return line[60] == '1' ? 3 : 7;
    case '1':
      return 4;
    case '8':
      return 5;
    case '0':
      // The hundreds place splits 50, 430, 1200, 2400 and 5600; 430 and 2400 share a 4 there, so
      // the thousands place decides.
      switch (line[59]) {
        case ' ':
          return 6;
        case '2':
          return 9;
        case '4':
          return line[58] == ' ' ? 8 : 10;
        case '6':
          return 11;
        default:
          return -1;
      }
    default:
      return -1;
  }
}

int route_ccc_line(std::string_view line) {
  // The wavelength in metres ends in column 14.
  if (line.size() <= CCC_BAND_COLUMN) return -1;
  // This is the tens digit: 160 goes by its 6 to row 0.
  switch (line[13]) {
    case '6':
      return 0;
    case '8':
      return 1;
    case '4':
      return 2;
    case '2':
      return 3;
    case '1':
      return line[14] == '5' ? 4 : 5;
    default:
      return -1;
  }
}
