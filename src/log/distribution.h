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

struct log_lookup {
  std::string name;    // as opened; when none was, the first name tried
  std::string base;    // what the band files are named after
  std::string reason;  // why the first name could not be opened
  // The first later name that is there but would not open, and why: "NAME: reason".
  std::string other;
  bool opened;
};

// Opens the log for reading under the first of the names it may have: BASE.TXT,
// then as typed with .TXT and .txt; then, for each of the formats' extensions in
// turn (known_extensions: .ALL, .ADI, .ADIF, .LOG, .CBR, .ZLOX, .ZLO, .LG8),
// BASE and then the name as typed, each with the extension in upper and then
// in lower case. Then the same without a ".txt" typed along
// (the band files are then named without it), then the name as typed itself
// (the band files named after it without its extension), then a single file
// whose name is BASE.TXT but for case.
log_lookup open_log(input_file& log, const std::string& base, const std::string& typed);

// The names open_log tries, in its order, as one line for a reader: the .TXT
// names in full, the extensions as a list.
std::string names_tried(const std::string& base, const std::string& typed);

// Creates the band files of the set's bands, named after `base`;
// ends the run when one cannot be created, and `refused` then names the file
// and the system's reason.
void create_band_files(band_set bands, const std::string& base, const input_file& log,
                       std::string& refused);

// What the distribution did with the log's QSOs.
struct distribution_counts {
  std::int32_t routed = 0;  // QSOs written to a band file
  skipped_qsos skipped;
  std::int32_t calls_guessed = 0;  // of those, the ones whose call was a guess
};

// Reads the whole log and writes every QSO to its band's file as a call key;
// the files of bands that stayed empty are removed again. With `places`,
// where each QSO taken stands in the log goes there too.
distribution_counts distribute(log_reader& log, const log_format& format, bool by_mode,
                               band_set bands, qso_places* places = nullptr);
