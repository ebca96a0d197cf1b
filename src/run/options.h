#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "check/check_window.h"
#include "sheet/html_page.h"

inline constexpr std::int16_t DEFAULT_STATIONS_PER_LINE = 8;

enum class action { run, help, version };

struct options {
  action what = action::run;
  std::string typed;  // the filename word as given
  std::int16_t per_line = DEFAULT_STATIONS_PER_LINE;
  bool by_mode = false;        // the same station in another mode is another station
  bool utf8 = false;           // sheets in UTF-8 rather than Shift_JIS
  bool dupes = false;          // list the QSOs the sheets pass over
  bool html = false;           // a page of the sheets to print, beside them
  bool every_skipped = false;  // name every QSO skipped, not only the first few
  // The page's words as asked for; none: in the user's language.
  std::optional<page_language> language;
  // Where band files and sheets go; none: beside the log.
  std::optional<std::string> output_dir;
  // --check: the logs and folders of logs to check against each other, and
  // the minutes on each side within which two QSOs are one.
  bool check = false;
  std::vector<std::string> logs;
  int window = DEFAULT_WINDOW;
  // --contest FILE: the contest's definition, to score by; --period START
  // END: its period, minutes since 1970 in UTC, the end not in it.
  std::optional<std::string> contest;
  std::optional<std::pair<std::int64_t, std::int64_t>> period;
};

// The options of a well-formed command line, `words` being the words after
// the program's name. Options may stand anywhere among them until a word
// "--"; the rest are the filename, then Num and m. Nothing for a malformed
// line, and then `why` gets the line for standard error that says what is
// wrong with it.
std::optional<options> parse_arguments(const std::vector<std::string>& words, std::string& why);

// Num as a decimal text-to-long conversion with a 32-bit long gives it,
// reduced to its low 16 bits: " +12abc" gives 12, "65544" gives 8.
std::int16_t read_num(std::string_view word);

// A text of decimal digits only, as a number that stops growing once past
// `most` (so `most` + 1 stands for any larger one); nothing for any other text.
std::optional<std::int64_t> decimal_up_to(std::string_view value, std::int64_t most);
