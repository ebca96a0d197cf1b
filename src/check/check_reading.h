#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "check/qso_exchanges.h"
#include "log/log_identity.h"
#include "log/qso_sink.h"
#include "log/timed_qsos.h"
#include "platform/file.h"

// One log given to be checked, as read.
struct checked_log {
  std::string name;  // as given, or found in a folder given
  std::string format_name;
  std::string own_call;
  bool saved_file = false;  // its QSOs are named by number, not line
  bool checked = false;     // read, with an own call and a time: it takes part
  bool keeps_utc = false;   // its kind states its times in UTC
  std::string problem;      // why it does not, for standard error
  // Read, but holds no QSO or is no log at all (`problem` says which): no
  // log was sent in for its station.
  bool no_log = false;
  timed_qsos qsos;
  skipped_qsos skipped;  // its `name_every` set before the reading asks for every one named
  int changed_year = 0;  // of the file's last change, in UTC; 0 unknown
  file_identity identity;
  // Set before the reading for a check that scores a contest: then the QSOs'
  // exchanges and the header's claims are kept too.
  bool keeps_exchanges = false;
  qso_exchanges exchanges;
  log_identity header;
};

// Reads every log, one after another, on the run's one thread: a helper
// beside it bought a tenth of the time and more helpers lost time (the
// figures are in docs/performance.md). A log that cannot be read, names no
// own call or is of a kind that keeps no time gets its `problem`; so does a
// file that holds no QSO, or none that reads, or whose calls do not look like
// calls (`no_log`).
void read_checked_logs(std::vector<checked_log>& logs);

// Reads one log. `buffer` is the reading's own, kept from one log to the
// next: a block the size of a read comes from the system and goes back to it
// each time it is freed.
void read_checked_log(checked_log& log, std::vector<char>& buffer);
