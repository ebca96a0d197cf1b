/*
 * Builds the notes on a run: up to three warnings, about a log without known bands, skipped QSOs
 * and guessed calls, then a line of totals that comes in any case.
 */
#include "run/notes.h"

#include "log/log_format.h"

namespace {

std::string counted(std::int64_t count, std::string_view one, std::string_view many) {
  return std::to_string(count).append(" ").append(count == 1 ? one : many);
}

}  // namespace

// Line ends alone do not count: "A\n\r\n" gives false and "A\nB" true. Text without a line end
// gives false.
bool holds_more_than_first_line(std::string_view start) {
  const std::size_t end = start.find('\n');
  if (end == std::string_view::npos) return false;
  return start.find_first_not_of("\r\n", end) != std::string_view::npos;
}

std::string run_notes(const std::string& log_name, bool more_than_first_line,
                      const distribution_counts& counts, std::int32_t stations) {
  std::string notes;
  // A log with nothing behind its first line gets no warning, as no QSO could be expected from it.
  if (counts.routed == 0 && more_than_first_line)
    notes.append("tarvik: warning: no QSO of ")
        .append(log_name)
        .append(" is on a band this program knows; is it a ")
        .append(exporters_named())
        .append(" export?\n");
  const skipped_qsos& s = counts.skipped;
  if (s.total() > 0) {
    notes.append("tarvik: warning: ").append(counted(s.total(), "QSO", "QSOs")).append(" skipped:");
    // The first reason printed follows a space and later ones a comma, whichever are zero and left
    // out: "2 with no call, 1 damaged".
    const char* separator = " ";
    const auto reason = [&](std::int32_t count, std::string_view why) {
      if (count == 0) return;
      notes.append(separator).append(std::to_string(count)).append(" ").append(why);
      separator = ", ";
    };
    reason(s.no_call, "with no call");
    reason(s.unknown_band, "on no band this program knows");
    reason(s.cut_short, "cut short");
    reason(s.damaged, "damaged");
    notes.append("\n");
  }
  if (counts.calls_guessed > 0)
    notes.append("tarvik: warning: ")
        .append(counted(counts.calls_guessed, "QSO", "QSOs"))
        .append(
            " with no call where the log's like lines keep it; the first call after the "
            "sending call taken\n");
  // Duplicates are what was routed but is not on a sheet: 120 routed and 100 stations give 20.
  notes.append("tarvik: ")
      .append(counted(counts.routed, "QSO", "QSOs"))
      .append(" read, ")
      .append(counted(stations, "station", "stations"))
      .append(" on the sheets, ")
      .append(counted(counts.routed - stations, "duplicate", "duplicates"))
      .append(" removed\n");
  return notes;
}
