#pragma once

// Whether the calls read from a log look like calls at all: a file taken for
// the wrong kind of log puts times, dates or numbers on its sheets, and
// would otherwise be read in silence as if all were well.

#include <cstdint>
#include <string>
#include <string_view>

#include "base/band_set.h"
#include "log/log_format.h"
#include "log/timed_qsos.h"

// Call-shaped (is_call_shaped: letters, digits and '/' only, a letter among
// them) and holding a digit. Blind to the order of the bytes, so that a call
// key says what its call would.
bool looks_like_call(std::string_view call);

struct call_likeness {
  std::int64_t calls = 0;   // the calls looked at
  std::int64_t unlike = 0;  // of them, the ones that do not look like calls
};

// The fewest calls unlike calls that say a log was misread: an odd call or
// two in a tiny log say nothing.
inline constexpr std::int64_t MISREAD_AT_LEAST = 3;

// Whether more than half of the calls, and at least MISREAD_AT_LEAST, do not
// look like calls.
bool looks_misread(const call_likeness& likeness);

// The calls held on the bands, from their entries, the mode's name left out
// where `by_mode`. Counted only until they are known too few to be most of
// them: of a large log an even sample first, then every call only while the
// ones that look like calls are not yet half. Where looks_misread is true,
// both counts are exact.
call_likeness likeness_of_entries(const band_set& bands, bool by_mode);

// The calls of a checked log's QSOs.
call_likeness likeness_of_calls(const timed_qsos& qsos);

// Why a log was read as its kind, and what it needs of its start to tell
// what it looks like instead, kept while the start is at hand.
struct kind_taken {
  std::string kind;              // as the page names it
  std::string because;           // "because its first character is C"
  std::string_view format_name;  // of its row: a guess of that kind tells nothing
  // The first bytes of a text log, for a guess only once it is wanted: the
  // run on a log read right pays for the copy, not for the guess. Empty for
  // a saved file.
  std::string start;
};

// For the log `log` recognised, opened as `name`, its start unread yet.
kind_taken kind_taken_of(const recognised_log& log, std::string_view name);

// What the start of a text log looks like, as far as its first lines tell:
// "a Cabrillo log", "an ADIF log", "a CSV export", "a tab-separated
// export", or empty.
std::string_view guess_of_start(std::string_view start);

// Why the log looks misread, as the warning words it: "read as CCC-type DOS
// text because its first character is C; 3 of the 3 calls read from it do
// not look like calls"; empty where it does not.
std::string misread_reason(const kind_taken& taken, const call_likeness& likeness);

// The warning for standard error about the log opened as `log_name` when its
// calls look misread; empty otherwise.
std::string misread_warning(const std::string& log_name, const kind_taken& taken,
                            const call_likeness& likeness);
