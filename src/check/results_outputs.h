#pragma once

// What a check that scores a contest writes of the scores: the ranked table
// on standard output and on the page, RESULTS.CSV, and each report's block.

#include <cstddef>
#include <string>
#include <vector>

#include "check/check_reading.h"
#include "check/contest_check.h"
#include "check/verdicts.h"

// The table of standard output: a row per checked log, ranked within its
// category (ranked_logs), then the total row of the QSOs and verdicts.
std::string results_table(const std::vector<checked_log>& logs, const check_verdicts& v,
                          const contest_results& results);

// RESULTS.CSV: a header row, then one row per checked log in the table's
// order; CR LF line ends, fields quoted where they must be.
std::string results_csv(const std::vector<checked_log>& logs, const check_verdicts& v,
                        const contest_results& results);

// The score's lines of a log's report, CR LF ended, the labels padded to
// `width`.
std::string score_block(const contest_results& results, std::size_t log, std::size_t width);

// The page's ranked table, and the score's paragraph of a log's section.
std::string results_page_table(const std::vector<checked_log>& logs, const check_verdicts& v,
                               const contest_results& results);
std::string results_page_score(const contest_results& results, std::size_t log);
