#include "log/summary_sheet.h"

#include <cstdint>

#include "log/qso_fields.h"

namespace {

constexpr std::string_view OPEN_TAG = "<LOGSHEET";
constexpr std::string_view CLOSE_TAG = "</LOGSHEET>";

bool holds(std::string_view line, std::string_view tag) {
  return find_ignoring_case(line, tag) != std::string_view::npos;
}

bool closes(std::string_view line) { return holds(line, CLOSE_TAG); }

// Whether a line of `start` holds the LOGSHEET line, with at least a byte
// behind it.
bool opens_a_log(std::string_view start) {
  for (std::size_t at = 0; at < start.size();) {
    std::size_t end = start.find('\n', at);
    if (end == std::string_view::npos) end = start.size();
    if (holds(start.substr(at, end - at), OPEN_TAG)) return end + 1 < start.size();
    at = end + 1;
  }
  return false;
}

}  // namespace

bool is_summary_sheet(std::string_view first_line) {
  return starts_with_ignoring_case(trimmed(first_line), "<SUMMARYSHEET");
}

void unwrap_summary_sheet(log_reader& outer, log_reader& inner) {
  if (!opens_a_log(log_start(outer))) {
    start_reading_text(inner, {});
    return;
  }
  std::string_view line;
  while (next_line(outer, line))
    if (holds(line, OPEN_TAG)) break;
  // Taken before the inner reader reads its first block of the outer lines.
  const std::int64_t opening_line = outer.place;
  start_reading_lines(inner, outer, closes);
  inner.place = opening_line;
}
