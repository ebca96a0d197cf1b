#pragma once

// Which of the files given are the contest's logs: one log a call, and the
// stations whose file was no log to check.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "check/check_reading.h"
#include "check/verdicts.h"

// The contest's time, in minutes since 1970, UTC, both ends in.
struct qso_period {
  std::int64_t from = 0, to = 0;
};

// When the log's latest QSO with a time was made, in minutes since 1970; a
// QSO whose log writes no year is taken to be of the year the file was last
// changed. NO_TIME where no QSO has a time.
std::int64_t latest_qso_time(const checked_log& log);

// Of two logs of one call, `earlier` given before `later`, the one checked
// and why: the one with QSOs in the contest's period, where it is known;
// then the one whose latest QSO is the later; then the one given last.
struct log_choice {
  bool later = true;
  std::string why;  // "its QSOs are the newer (2024-03-21 against 2024-02-18)"
};
log_choice choose_log(const checked_log& earlier, const checked_log& later,
                      const std::optional<qso_period>& period);

// Of the checked logs of each call, all but the one choose_log keeps are
// left out, each named in `notes` with why.
void leave_out_duplicates(std::vector<checked_log>& logs, const std::optional<qso_period>& period,
                          std::string& notes);

// A station that sent a file but has no log checked (it holds no QSO, it is
// no log, it cannot be read to its end) was on the air: its QSOs in the other
// logs are unchecked, not unique.
void leave_unchecked_the_stations_without_a_log(const std::vector<checked_log>& logs,
                                                check_verdicts& v);
