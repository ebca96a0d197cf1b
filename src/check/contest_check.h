#pragma once

// A check by a contest's rules: after the logs are matched against each
// other, what the rules say of each QSO (its period, its band, its exchange),
// and each log's score.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "check/check_reading.h"
#include "check/verdicts.h"
#include "contest/contest_definition.h"

// The contest a check scores: its definition, or for --period alone one that
// has only the period and every band.
struct contest_rules_given {
  contest_definition def;
  bool scored = false;  // from a definition: the QSOs' exchanges and the scores are judged
};

// The definition in the file `word` names; false, with the note ("tarvik:
// FILE:LINE: reason"), where there is none or it is wrong.
bool load_contest(const std::string& word, contest_definition& def, std::string& notes);

// "2024-03-21T19:00" (seconds and a Z allowed) as minutes since 1970, UTC;
// nothing for any other text.
std::optional<std::int64_t> read_utc_time(std::string_view text);

// The fields of an exchange as `fields` has them: split at its blanks; where
// it has fewer parts than fields, an RST is taken off the front of a part as
// written (three digits, two in a phone mode) and a power letter off its end;
// where it has more, the last field holds the rest. A field it lacks is empty.
std::vector<std::string_view> exchange_fields(std::string_view text,
                                              const std::vector<exchange_field>& fields,
                                              std::string_view mode);

// Whether what was received in a field is what was sent: numbers by their
// value (a zone 05 is 5), a code as written, letters in any case.
bool same_field(const exchange_field& field, std::string_view received, std::string_view sent);

// A QSO as the definition's dupe rule sees it: `in_contest` false for one
// outside the period or the bands, which no later QSO repeats.
struct dupe_candidate {
  std::string_view call, mode;
  int band = 0;
  std::int64_t time = 0;  // NO_TIME where the log gives none
  bool in_contest = true;
};

inline constexpr std::size_t COUNTS = static_cast<std::size_t>(-1);

// Of each QSO of one log: COUNTS where it is the first in time (a QSO
// without a time after those with one, then the log's order) of its call in
// its slot by def.dupes, else the index of that first one, which it repeats.
// A QSO not in the contest is COUNTS and takes no slot.
std::vector<std::size_t> dupes_by_rule(const contest_definition& def,
                                       std::span<const dupe_candidate> qsos);

struct log_score {
  int category = -1;  // in def.categories; -1: none
  std::int64_t points = 0, multipliers = 0, penalties = 0, checked = 0;
  std::optional<std::int64_t> claimed;
};

struct contest_results {
  bool scored = false;
  std::size_t shown = PERIOD_VERDICT_COUNT;  // how many verdicts the outputs show
  std::vector<std::string> categories;       // the definition's names, then "none"
  // Of each log given (empty for one not checked): the details the rules
  // gave, by the QSO's index, in its order.
  std::vector<std::vector<std::pair<std::size_t, std::string>>> details;
  std::vector<log_score> scores;  // of each log given
  // The detail the rules gave the QSO, or null where they gave none.
  const std::string* detail_of(std::size_t log, std::size_t qso) const;
  std::string_view category_name(const log_score& s) const;
};

// Applies the rules to the verdicts matching gave (a QSO off the period or
// band counts nothing, whatever it was; one that stands with a field refused
// or other than the other log sent is removed) and scores every log.
contest_results judge_contest(const contest_rules_given& rules,
                              const std::vector<checked_log>& logs, check_verdicts& v);

// The checked logs in the order of the results: by category, in the
// definition's order with "none" last, then by checked score, the higher
// first, then by call.
std::vector<std::size_t> ranked_logs(const std::vector<checked_log>& logs,
                                     const contest_results& results);
