#pragma once

#include <array>
#include <string>

#include "base/band_file.h"
#include "base/band_table.h"
#include "log/log_format.h"
#include "log/log_reader.h"
#include "platform/file.h"

// Opens the log for reading under the first of the names it may have and
// gives the name opened; ends the run when there is none.
std::string open_log(input_file& log, const std::string& base, const std::string& typed);

// Creates the band files of the first `count` bands, named after `base`;
// ends the run when one cannot be created.
void create_band_files(std::array<band_file, BAND_COUNT>& bands, int count, const std::string& base,
                       const input_file& log);

// Reads the whole log and writes every QSO to its band's file as a call key;
// the files of bands that stayed empty are removed again.
void distribute(log_reader& log, const log_format& format, bool by_mode,
                std::array<band_file, BAND_COUNT>& bands, int count);
