/*
 * Holds the fixed table of band labels and file extensions, and cuts a band's plain name out of
 * its label.
 */
#include "base/band_table.h"

const band_row BANDS[BAND_COUNT] = {
    {"[1.9MHz]", ".19D"}, {"[3.5MHz]", ".80D"}, {"[  7MHz]", ".40D"}, {"[ 14MHz]", ".20D"},
    {"[ 21MHz]", ".15D"}, {"[ 28MHz]", ".10D"}, {"[ 50MHz]", ".06D"}, {"[144MHz]", ".02D"},
    {"[430MHz]", ".43D"}, {"[1.2GHz]", ".12D"}, {"[2.4GHz]", ".24D"}, {"[5.6GHz]", ".56D"},
};

std::string_view band_name(int band) {
  std::string_view label = BANDS[band].label;
  label.remove_prefix(1);
  label.remove_suffix(1);
  // "[  7MHz]" has lost its brackets by now and comes out as "7MHz".
  return label.substr(label.find_first_not_of(' '));
}
