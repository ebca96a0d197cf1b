#pragma once

// The QSOs a sheet passes over, named one per line where the log holds
// them, in the form compilers and editors know ("FILE:LINE: message"), so
// that an operator can go straight to each one.

#include <array>
#include <string>
#include <vector>

#include "base/band_file.h"
#include "base/band_table.h"
#include "base/call_key.h"
#include "base/qso_place.h"

struct dupe_naming {
  std::string log_name;  // as opened
  key_rule key;          // turns an entry's key back into its call
  bool by_mode;          // entries hold a mode behind their key
  bool numbered;         // places are QSO numbers of a saved file, not lines
};

// One line for every QSO of the first `count` bands whose station an
// earlier QSO on its band already put on the sheet, in the log's order:
// "ALLJA1.TXT:123: JA1ABC on 14MHz CW worked before at line 45". The bands
// hold their entries in the order written, and `places` where each came
// from. A band over the entry limit gets no sheet, and so no lines.
std::vector<std::string> dupe_lines(const std::array<band_file, BAND_COUNT>& bands, int count,
                                    const qso_places& places, const dupe_naming& naming);
