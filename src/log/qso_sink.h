#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "base/band_file.h"
#include "base/band_table.h"
#include "log/call_key.h"

// A QSO without a mode character of its own.
inline constexpr int NO_MODE = -1;

// QSOs of the log that reach no sheet, by why.
struct skipped_qsos {
  std::int32_t no_call = 0;
  std::int32_t unknown_band = 0;  // none of the twelve, or no band at all
  std::int32_t cut_short = 0;     // the record ends before its fields do
  std::int32_t total() const { return no_call + unknown_band + cut_short; }
};

// Where a log's reader hands its QSOs: each goes to its band's file as a call
// key (with a blank and the mode character when the run counts modes apart),
// and stays in memory for the band's sheet.
struct qso_sink {
  std::array<band_file, BAND_COUNT>& bands;
  key_rule key;
  bool by_mode;
  skipped_qsos skipped;
  // The bytes of one band's next write.
  std::vector<char> staging = {};

  // `band` is a row of the band table the log's format knows; `mode` a byte of
  // the log or NO_MODE. A band file that cannot be written ends the run.
  void take(int band, std::string_view call, int mode);
  // As take, for a QSO that may lack its call or name no band the format
  // knows, or whose call holds a blank, a line end or a Ctrl-Z: such a QSO is
  // counted as skipped instead.
  void offer(int band, std::string_view call, int mode);
  // Sizes `staging` for every write to come.
  void reserve_staging();
};

// Writes what the band holds and has not yet written, put together in
// `staging`; false on a write error.
bool write_pending(band_file& band, std::vector<char>& staging);
