#pragma once

// The page of --html as the run makes it: what it shows of the log and of
// the run, the day it is made, and its file, written by the band files' rules.

#include <cstdint>
#include <string>

#include "log/log_identity.h"
#include "platform/file.h"
#include "run/band_sheets.h"
#include "run/options.h"
#include "run/report.h"
#include "sheet/html_page.h"

// The log as the page names it.
struct page_log {
  std::string name;           // as opened
  std::string kind;           // kind_name of the log as recognised
  std::string japanese_kind;  // the same for the Japanese page
  bool saved;                 // a file a logging program saves
  // Whose log and which contest its start names, read before the log was
  // recognised, while that start was at hand.
  log_identity at_start;
};

// The date the sheets are made, as the page shows it: the day of
// `source_date_epoch` (SOURCE_DATE_EPOCH, null when unset) where it is a
// count of seconds, so that a build or a test gets the same bytes every time;
// else the day of `now`, both in UTC. A value that is no count gets a note.
std::string date_made(const char* source_date_epoch, std::int64_t now, std::string& notes);

// The page of the run's sheets; the bands move to it from `sheets`, and its
// duplicates' lines are spelt from theirs.
page_input page_of(const page_log& log, const options& opts, sheets_built& sheets,
                   std::string made);

// Writes the page under `staged` as it is made, never holding it whole; a
// page that cannot be written whole ends the run as a sheet's write error.
void write_page(output_file& file, const std::string& name, const std::string& staged,
                const page_input& page, const input_file& log, report& out);
