#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "check/check_window.h"
#include "check/submitted_logs.h"

// The check of a contest's logs against each other, as the command line asks
// for it.
struct check_request {
  std::vector<std::string> words;  // logs and folders of logs
  bool by_mode = false;
  int window = DEFAULT_WINDOW;
  bool html = false;
  bool every_skipped = false;  // name every QSO skipped of each log, not only the first few
  std::optional<std::string> output_dir;
  // The contest's, which picks between two logs of one call; none is known yet.
  std::optional<qso_period> period;
  // --contest: the definition's file; --period: its start and end, minutes
  // since 1970 in UTC, the end not in it.
  std::optional<std::string> contest;
  std::optional<std::pair<std::int64_t, std::int64_t>> contest_period;
};

struct check_outcome {
  std::string text;   // for standard output
  std::string notes;  // for standard error
  int status = 0;
};

// Reads the logs, checks each QSO against the others and writes CHECK.CSV and
// a report per log (and CHECK.HTML with `html`; RESULTS.CSV with a contest's
// definition); status 1 when the definition is wrong, no log could be checked
// or an output could not be written.
check_outcome check_contest(const check_request& request);
