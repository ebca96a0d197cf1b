#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string_view>
#include <vector>

#include "check/check_reading.h"
#include "check/check_window.h"

enum class verdict : std::uint8_t {
  matched,
  dupe,
  busted,
  not_in_log,
  wrong_band,
  wrong_mode,
  unique,
  unchecked,
  // Only with a contest's rules (--contest; out-of-period with --period too).
  out_of_period,
  out_of_band,
  invalid_exchange,
  wrong_exchange,
};

// Every verdict's word, as CHECK.CSV, the reports, the table and --help write
// it, and what it means and costs the log, as the legend of the reports and
// the page says it to a participant: one row a verdict, in the enum's order.
struct verdict_row {
  verdict what;
  std::string_view word;
  std::string_view meaning;
};
inline constexpr verdict_row VERDICTS[] = {
    {verdict::matched, "matched", "the other station's log has this QSO: it stands"},
    {verdict::dupe, "dupe",
     "worked before on the band (and mode, where modes count): it counts nothing"},
    {verdict::busted, "busted", "the call was copied wrong: the QSO is removed"},
    {verdict::not_in_log, "not-in-log", "the other station's log has no such QSO: it is removed"},
    {verdict::wrong_band, "wrong-band",
     "the other station's log has it on another band: it is removed"},
    {verdict::wrong_mode, "wrong-mode",
     "the other station's log has it in another mode: it is removed"},
    {verdict::unique, "unique", "no other log has the call: it stands, unchecked"},
    {verdict::unchecked, "unchecked", "no log to check it against, or no time: it stands"},
    {verdict::out_of_period, "out-of-period",
     "made outside the contest's period or its band's hours: it counts nothing"},
    {verdict::out_of_band, "out-of-band",
     "on a band the contest does not have, or a frequency off its band: it counts nothing"},
    {verdict::invalid_exchange, "invalid-exchange",
     "a received field is not what the contest's exchange allows: it is removed"},
    {verdict::wrong_exchange, "wrong-exchange",
     "the other station's log says it sent something else: it is removed"},
};
inline constexpr std::size_t VERDICT_COUNT = std::size(VERDICTS);
static_assert(VERDICT_COUNT == static_cast<std::size_t>(verdict::wrong_exchange) + 1,
              "a row for every verdict");
// The verdicts a check without a contest's rules gives, and shows: its
// outputs stay as they were before the contest's verdicts came.
inline constexpr std::size_t PLAIN_VERDICT_COUNT = static_cast<std::size_t>(verdict::unchecked) + 1;
// With --period alone, out-of-period is the one verdict added.
inline constexpr std::size_t PERIOD_VERDICT_COUNT = PLAIN_VERDICT_COUNT + 1;
static_assert(
    [] {
      for (std::size_t x = 0; x < VERDICT_COUNT; ++x)
        if (static_cast<std::size_t>(VERDICTS[x].what) != x) return false;
      return true;
    }(),
    "the rows in the enum's order");

// As CHECK.CSV writes it: "matched", "not-in-log", ...
constexpr std::string_view verdict_word(verdict v) {
  return VERDICTS[static_cast<std::size_t>(v)].word;
}

inline constexpr std::uint64_t NO_QSO = std::numeric_limits<std::uint64_t>::max();
inline constexpr std::int64_t NO_TIME = std::numeric_limits<std::int64_t>::min();

struct check_settings {
  bool by_mode = false;
  int window = DEFAULT_WINDOW;  // minutes, on each side
};

struct log_verdicts {
  int offset = 0;                  // minutes added to the log's clock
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

// Whether two calls are one station's, with a portable designator put on,
// taken off or changed ("JA1ABC" and "JA1ABC/1"): the same base call.
bool portable_apart(std::string_view a, std::string_view b);
