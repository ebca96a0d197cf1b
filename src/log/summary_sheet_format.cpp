#include <string>

#include "base/band_table.h"
#include "log/log_format.h"
#include "log/qso_fields.h"
#include "log/qso_sink.h"

namespace {

constexpr std::string_view OPEN_TAG = "<LOGSHEET";
constexpr std::string_view CLOSE_TAG = "</LOGSHEET>";

bool holds(std::string_view line, std::string_view tag) {
  return find_ignoring_case(line, tag) != std::string_view::npos;
}

bool recognises(std::string_view first_line, std::string_view) {
  return starts_with_ignoring_case(trimmed(first_line), "<SUMMARYSHEET");
}

void read(log_reader& log, qso_sink& sink) {
  if (summary_inner_start(log_start(log)).empty()) return;
  // The inner log is read as the start of the file told the run it is, so
  // that its lines and the band files agree on the log's kind.
  const log_format& format = summary_inner_format(log_start(log));
  std::string_view line;
  while (next_line(log, line))
    if (holds(line, OPEN_TAG)) break;
  const std::int64_t opening_line = log.place;
  // The inner log's lines are read as a text of their own, so that its reader
  // ends where the log does and not at the end of the file.
  log_reader inner;
  start_reading_lines(inner, log, [](std::string_view l) { return holds(l, CLOSE_TAG); });
  // Its lines are named as they stand in the whole file.
  inner.place = opening_line;
  if (sink.places != nullptr) sink.places->counter = &inner.place;
  if (sink.checked != nullptr) sink.checked->counter = &inner.place;
  format.read(inner, sink);
}

}  // namespace

std::string_view summary_inner_start(std::string_view start) {
  std::size_t at = 0;
  std::size_t inner = std::string_view::npos;
  while (at < start.size()) {
    std::size_t end = start.find('\n', at);
    if (end == std::string_view::npos) end = start.size();
    const std::string_view line = start.substr(at, end - at);
    if (inner == std::string_view::npos) {
      if (holds(line, OPEN_TAG)) inner = end + 1;
    } else if (holds(line, CLOSE_TAG)) {
      return start.substr(inner, at - inner);
    }
    at = end + 1;
  }
  return inner < start.size() ? start.substr(inner) : std::string_view();
}

const log_format& summary_inner_format(std::string_view start) {
  const std::string_view inner = summary_inner_start(start);
  const log_format& found = match_format(first_line_of(inner), inner);
  // A summary sheet inside a summary sheet is no log this program knows.
  return &found == &SUMMARY_SHEET_FORMAT ? ZLOG_FORMAT : found;
}

const log_format SUMMARY_SHEET_FORMAT = {
    .recognition = "Recognized this logfile as one of the zLog-types.\n",
    .name = "JARL summary sheet",
    .band_count = BAND_COUNT,
    .key = key_rule::portable_suffix,
    .column_width = 9,
    .recognises = recognises,
    .read = read,
};
