/*
 * Recognises a summary sheet, hands on the log inside it and reads the sheet's own details.
 * unwrap_summary_sheet looks at the start of the text first, then reads the outer lines up to the
 * opening tag and lets the inner reader draw the rest through the outer one until closes says
 * stop. identity works on the start alone and passes over the held log.
 */
#include "log/summary_sheet.h"

#include <cstdint>
#include <string>
#include <utility>

#include "log/log_format.h"
#include "log/qso_fields.h"

namespace {

// Left without its bracket, so that a tag with attributes matches too; the slash keeps a closing
// line from matching.
constexpr std::string_view OPEN_TAG = "<LOGSHEET";
constexpr std::string_view CLOSE_TAG = "</LOGSHEET>";

bool holds(std::string_view line, std::string_view tag) {
  return find_ignoring_case(line, tag) != std::string_view::npos;
}

bool closes(std::string_view line) { return holds(line, CLOSE_TAG); }

// Whether a line of `start` holds the LOGSHEET line, with at least a byte
// behind it.
bool opens_a_log(std::string_view start) {
  bool opens = false;
  for_each_start_line(start, [&](std::string_view line, std::string_view after) {
    if (!holds(line, OPEN_TAG)) return true;
    // A tag on the last line of the start, with nothing after it, counts as no log.
    opens = !after.empty();
    return false;
  });
  return opens;
}

// The sheet's own tags, outside the log it holds.
log_identity identity(std::string_view start) {
  log_identity found;
  std::string code;
  bool in_log = false;
  for_each_start_line(start, [&](std::string_view line, std::string_view) {
    // Tested before in_log, which would otherwise swallow the closing line and every sheet tag
    // after it.
    if (holds(line, "</LOGSHEET")) {
      in_log = false;
      return true;
    }
    if (in_log || holds(line, OPEN_TAG)) {
      in_log = true;
      return true;
    }
    for (auto [tag, into] : {std::pair{std::string_view("CALLSIGN"), &found.owner},
                             std::pair{std::string_view("CONTESTNAME"), &found.contest},
                             std::pair{std::string_view("TOTALSCORE"), &found.claimed_score},
                             std::pair{std::string_view("CATEGORYNAME"), &found.summary_category},
                             std::pair{std::string_view("CATEGORYCODE"), &code}}) {
      const std::string open = "<" + std::string(tag) + ">";
      const std::size_t from = find_ignoring_case(line, open);
      // The first value that is not empty stays; a tag that gave an empty one can still be filled
      // by a later line.
      if (!into->empty() || from == std::string_view::npos) continue;
      // The value ends at the closing tag or, without one on this line, at the line's end:
      // "<CALLSIGN>QA1ABC</CALLSIGN>" gives QA1ABC.
      const std::string_view rest = line.substr(from + open.size());
      *into = identity_value(rest.substr(0, find_ignoring_case(rest, "</" + std::string(tag))));
    }
    return true;
  });
  // A sheet that names its category by code only.
  if (found.summary_category.empty()) found.summary_category = std::move(code);
  return found;
}

bool recognises(std::string_view first_line, std::string_view) {
  return starts_with_ignoring_case(trimmed(first_line), "<SUMMARYSHEET");
}

}  // namespace

void unwrap_summary_sheet(log_reader& outer, log_reader& inner) {
  if (!opens_a_log(log_start(outer))) {
    // Inner still gets a text, an empty one, so the caller can read it either way.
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

const log_format SUMMARY_SHEET_FORMAT = {
    .name = "JARL summary sheet",
    .japanese_name = "JARLサマリーシート",
    .told_by = evidence::wrapper,
    .recognises = recognises,
    .unwrap = unwrap_summary_sheet,
    .identity = identity,
};
