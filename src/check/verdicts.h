#pragma once

#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include "check/check_reading.h"

enum class verdict : std::uint8_t {
  matched,
  dupe,
  busted,
  not_in_log,
  wrong_band,
  wrong_mode,
  unique,
  unchecked,
};
inline constexpr int VERDICT_COUNT = 8;

// As CHECK.CSV writes it: "matched", "not-in-log", ...
std::string_view verdict_word(verdict v);

inline constexpr std::uint64_t NO_QSO = std::numeric_limits<std::uint64_t>::max();
inline constexpr std::int64_t NO_TIME = std::numeric_limits<std::int64_t>::min();

struct check_settings {
  bool by_mode = false;
  int window = 5;  // minutes, on each side
};

struct log_verdicts {
  int offset = 0;                  // hours added to the log's clock
  std::vector<std::int64_t> time;  // minutes since 1970, the offset added; NO_TIME
  std::vector<verdict> of_qso;
  // The counterpart: the QSO matched, the one worked before for a dupe, the
  // one the busted call meant, the other side of a wrong band or mode; its
  // log in the high 32 bits, its index in that log in the low ones.
  std::vector<std::uint64_t> partner;
};

struct check_verdicts {
  std::vector<log_verdicts> logs;    // one per log given; empty for one not checked
  std::vector<std::uint64_t> first;  // the number of each log's first QSO, all logs counted
  // The log and index of a counterpart.
  static void locate(std::uint64_t qso, std::size_t& log, std::size_t& index);
};

// Every QSO of every checked log against the logs of the stations it worked.
check_verdicts check_logs_against(const std::vector<checked_log>& logs,
                                  const check_settings& settings);

// Whether two calls are one edit apart: one letter or digit changed, added or
// dropped, or two side by side swapped.
bool one_edit_apart(std::string_view a, std::string_view b);
