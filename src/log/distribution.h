#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "base/band_file.h"
#include "base/band_set.h"
#include "base/band_table.h"
#include "log/log_format.h"
#include "log/log_reader.h"
#include "log/qso_sink.h"
#include "platform/file.h"

// Creates the band files of the set's bands, named after `base`;
// ends the run when one cannot be created, and `refused` then names the file
// and the system's reason.
void create_band_files(band_set bands, const std::string& base, const input_file& log,
                       std::string& refused);

// What the distribution did with the log's QSOs.
struct distribution_counts {
  std::int32_t routed = 0;  // QSOs handed to a band
  skipped_qsos skipped;
  std::int32_t calls_guessed = 0;  // of those, the ones whose call was a guess
  bool control_bytes = false;      // an entry may hold a byte below a blank or a DEL
};

// Reads the whole log and hands every QSO to its band as a call key, held in
// memory for the band's sheet; the files of bands that stayed empty are
// removed again. With `places`,
// where each QSO taken stands in the log goes there too. The skipped QSOs
// are named, the first few or, with `name_every_skipped`, every one.
distribution_counts distribute(log_reader& log, const log_format& format, bool by_mode,
                               band_set bands, qso_places* places = nullptr,
                               bool name_every_skipped = false);
