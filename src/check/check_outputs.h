#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "check/check_reading.h"
#include "check/contest_check.h"
#include "check/verdicts.h"

// What the outputs of a check say of one log.
struct log_figures {
  std::int64_t qsos = 0;
  std::array<std::int64_t, VERDICT_COUNT> of = {};
};

log_figures figures_of(const log_verdicts& v);

// A clock offset in minutes as the table writes it: "+9", "-9", "0" for
// whole hours, else hours and minutes: "+0:08", "-8:52".
std::string offset_text(int minutes);

// The same in words, as the reports and standard error say it: "+9 h",
// "0 h", "+8 min", "-8 h 52 min".
std::string offset_words(int minutes);

// Each output takes the contest's results where the check scores a contest
// (or has a period): null for the plain check, whose outputs stay as they were.

// CHECK.CSV: a header row, then one row per QSO of every checked log, in the
// order of the logs and of each log; CR LF line ends, fields quoted where
// they hold a comma, a quote or a line end. Written a part at a time:
// `flush` is given each part of about CSV_PART bytes or more, in order, and
// empties it; a contest's CSV need not fit in memory.
inline constexpr std::size_t CSV_PART = 1 << 20;
void write_check_csv(const std::vector<checked_log>& logs, const check_verdicts& v,
                     const std::function<void(std::string&)>& flush,
                     const contest_results* contest = nullptr);

// The report of one checked log, for its station: OWNCALL.CHK.
std::string check_report(const std::vector<checked_log>& logs, const check_verdicts& v,
                         std::size_t log, const contest_results* contest = nullptr);

// What the log's report is named: its own call, with any byte but a letter
// or digit as '_', and ".CHK".
std::string report_name(const std::string& own_call);

// CHECK.HTML: the table and a section per checked log with its QSOs not
// matched, one standalone UTF-8 page for the screen and for print.
std::string check_page(const std::vector<checked_log>& logs, const check_verdicts& v,
                       const contest_results* contest = nullptr);

// The table on standard output: a row per checked log, then the total row.
std::string check_table(const std::vector<checked_log>& logs, const check_verdicts& v,
                        const contest_results* contest = nullptr);
