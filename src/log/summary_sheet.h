#pragma once

// A JARL summary sheet is no log of its own: it holds one of another kind
// between its LOGSHEET lines. Its row (SUMMARY_SHEET_FORMAT) has no reader:
// the run unwraps it before that log's kind is recognised, and reads the log
// it holds as a text of its own.

#include <string_view>

#include "log/log_reader.h"

// Starts `inner` on the log that the summary sheet `outer` reads holds: the
// outer lines after the LOGSHEET line, up to the one that closes it, never
// held whole; nothing when the sheet's start holds no LOGSHEET line. Its
// lines are numbered as they stand in the whole file, and a read error of
// the outer file ends its text as its own would. `outer` is read through
// `inner` from here on, and must outlive it.
void unwrap_summary_sheet(log_reader& outer, log_reader& inner);
