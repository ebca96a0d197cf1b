#pragma once

// What the run reads from its environment, taken apart from where it reads it.

#include <cstdint>
#include <optional>
#include <string_view>

// What decides whether the report is coloured: the environment variables as
// they stand (null when unset) and whether standard output is a terminal.
struct colour_setting {
  const char* no_color;
  const char* clicolor_force;
  const char* term;
  bool on_terminal;
};

// Colour escapes only where they show: on a terminal, or when CLICOLOR_FORCE
// is set and not 0; never when NO_COLOR is set and not empty, or TERM is dumb.
bool colour_wanted(const colour_setting& setting);

// Seconds since 1970 as SOURCE_DATE_EPOCH gives them: decimal digits only,
// no more than a year 9999 date; nothing for any other text.
std::optional<std::int64_t> read_epoch(std::string_view value);
