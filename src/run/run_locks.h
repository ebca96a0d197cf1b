#pragma once

// The locks a run holds so that two runs at once never write the same files.

#include <string>

#include "platform/file.h"
#include "run/report.h"

// Locks the log opened as `log_name`, then the folder of `base`, which the band
// files are named after, and clears what a killed run left there. A lock that
// cannot be taken leaves the run going on without it, and the notes say so
// once, in one line.
void lock_for_run(input_file& log, folder_lock& output_lock, const std::string& base,
                  const std::string& log_name, report& out);
