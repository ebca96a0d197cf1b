#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "base/band_file.h"
#include "base/band_table.h"
#include "log/log_format.h"
#include "log/log_reader.h"
#include "log/qso_sink.h"
#include "platform/file.h"

// Opens the log for reading under the first of the names it may have and
// gives the name opened; ends the run when there is none. The names: BASE.TXT,
// then as typed with .TXT and .txt; then, for each of .ALL, .ADI, .ADIF, .LOG
// and .CBR in turn, BASE and then the name as typed, each with the extension
// in upper and then in lower case.
std::string open_log(input_file& log, const std::string& base, const std::string& typed);

// Creates the band files of the first `count` bands, named after `base`;
// ends the run when one cannot be created.
void create_band_files(std::array<band_file, BAND_COUNT>& bands, int count, const std::string& base,
                       const input_file& log);

// What the distribution did with the log's QSOs.
struct distribution_counts {
  std::int32_t routed = 0;  // QSOs written to a band file
  skipped_qsos skipped;
};

// Reads the whole log and writes every QSO to its band's file as a call key;
// the files of bands that stayed empty are removed again.
distribution_counts distribute(log_reader& log, const log_format& format, bool by_mode,
                               std::array<band_file, BAND_COUNT>& bands, int count);
