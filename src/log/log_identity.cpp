#include "log/log_identity.h"

#include <algorithm>
#include <utility>

#include "log/log_format.h"
#include "log/log_reader.h"
#include "log/qso_fields.h"
#include "log/summary_sheet.h"

namespace {

std::string kept(std::string_view value) {
  return std::string(trimmed(value).substr(0, IDENTITY_MOST));
}

// Calls `take` with each line of `text`, CRs dropped at its end, until it
// gives false.
template <typename F>
void for_each_start_line(std::string_view text, F&& take) {
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    while (line.ends_with('\r')) line.remove_suffix(1);
    if (!take(line)) return;
    at = end + 1;
  }
}

// The header lines stand before the first QSO line.
log_identity of_cabrillo(std::string_view start) {
  log_identity found;
  for_each_start_line(start, [&](std::string_view line) {
    if (starts_with_ignoring_case(line, "QSO:")) return false;
    for (auto [tag, into] : {std::pair{std::string_view("CALLSIGN:"), &found.owner},
                             std::pair{std::string_view("CONTEST:"), &found.contest}})
      if (into->empty() && starts_with_ignoring_case(line, tag))
        *into = kept(line.substr(tag.size()));
    return true;
  });
  return found;
}

// The sheet's own tags, outside the log it holds.
log_identity of_summary_sheet(std::string_view start) {
  log_identity found;
  bool in_log = false;
  for_each_start_line(start, [&](std::string_view line) {
    if (find_ignoring_case(line, "</LOGSHEET") != std::string_view::npos) {
      in_log = false;
      return true;
    }
    if (in_log || find_ignoring_case(line, "<LOGSHEET") != std::string_view::npos) {
      in_log = true;
      return true;
    }
    for (auto [tag, into] : {std::pair{std::string_view("CALLSIGN"), &found.owner},
                             std::pair{std::string_view("CONTESTNAME"), &found.contest}}) {
      const std::string open = "<" + std::string(tag) + ">";
      const std::size_t from = find_ignoring_case(line, open);
      if (!into->empty() || from == std::string_view::npos) continue;
      const std::string_view rest = line.substr(from + open.size());
      *into = kept(rest.substr(0, find_ignoring_case(rest, "</" + std::string(tag))));
    }
    return true;
  });
  return found;
}

// Fields as ADIF writes them, <NAME:LENGTH> or <NAME:LENGTH:TYPE> and then
// LENGTH bytes; the first of each name counts.
log_identity of_adif(std::string_view start) {
  std::string station;
  std::string op;
  std::string contest;
  for (std::size_t at = start.find('<'); at != std::string_view::npos;
       at = start.find('<', at + 1)) {
    const std::size_t close = start.find_first_of(":<>", at + 1);
    if (close == std::string_view::npos) break;
    if (start[close] != ':') continue;
    const std::string_view name = start.substr(at + 1, close - at - 1);
    std::string* const into = equals_ignoring_case(name, "STATION_CALLSIGN") ? &station
                              : equals_ignoring_case(name, "OPERATOR")       ? &op
                              : equals_ignoring_case(name, "CONTEST_ID")     ? &contest
                                                                             : nullptr;
    if (into == nullptr || !into->empty()) continue;
    std::size_t length = 0;
    std::size_t digit = close + 1;
    for (; digit < start.size() && start[digit] >= '0' && start[digit] <= '9'; ++digit)
      length = std::min<std::size_t>(length * 10 + static_cast<std::size_t>(start[digit] - '0'),
                                     start.size());
    const std::size_t end = start.find('>', digit);
    if (digit == close + 1 || end == std::string_view::npos) continue;
    *into = kept(start.substr(end + 1, length));
  }
  return {station.empty() ? op : station, contest};
}

}  // namespace

log_identity identity_of_log(std::string_view start) {
  const std::string first_line = first_line_of(start);
  if (is_summary_sheet(first_line)) return of_summary_sheet(start);
  const log_format& format = match_format(first_line, start);
  if (&format == &CABRILLO_FORMAT) return of_cabrillo(start);
  if (&format == &ADIF_FORMAT) return of_adif(start);
  return {};
}
