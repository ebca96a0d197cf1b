/*
 * Judges values handed in by the caller, reading no environment variable itself.
 */
#include "run/environment.h"

#include "run/options.h"

bool colour_wanted(const colour_setting& s) {
  if (s.no_color != nullptr && s.no_color[0] != '\0') return false;
  if (s.term != nullptr && std::string_view(s.term) == "dumb") return false;
  // Comes after both refusals, so NO_COLOR beats it; an empty CLICOLOR_FORCE differs from "0" and
  // forces colour.
  if (s.clicolor_force != nullptr && std::string_view(s.clicolor_force) != "0") return true;
  return s.on_terminal;
}

std::optional<std::int64_t> read_epoch(std::string_view value) {
  // 9999-12-31T23:59:59Z: the last date four digits can show.
  constexpr std::int64_t LAST = 253402300799;
  const std::optional<std::int64_t> seconds = decimal_up_to(value, LAST);
  if (!seconds || *seconds > LAST) return std::nullopt;
  return seconds;
}
