/*
 * Builds the text a run sends to standard error about its log, as strings that the caller writes
 * out; nothing here prints. The warnings come in a fixed order: what the file looked like, no QSO
 * on a known band, the misread text, the skipped QSOs, guessed calls. The summary of QSOs,
 * stations and duplicates closes the notes whatever came before. How the file looked also decides
 * which of the middle warnings are held back.
 */
#include "run/notes.h"

#include "base/shown_text.h"
#include "log/log_format.h"
#include "log/skipped_qsos.h"

namespace {

// Only a count of exactly 1 takes the singular, so 0 gives "0 QSOs".
std::string counted(std::int64_t count, std::string_view one, std::string_view many) {
  return std::to_string(count).append(" ").append(count == 1 ? one : many);
}

// The warning for a file that is no text log to read, or none at all.
std::string look_warning(const std::string& log_name, log_look look, std::int32_t routed) {
  std::string line = "tarvik: warning: " + shown(log_name);
  switch (look) {
    case log_look::text:
      return {};
    case log_look::empty:
      return line.append(": this log is empty\n");
    case log_look::no_text:
      return line.append(": this log holds no text\n");
    case log_look::ctrl_z_first:
      return line.append(": this log ends at a Ctrl-Z before any text\n");
    case log_look::utf16:
      line.append(
          ": this log is UTF-16 text, which this program does not read (save it as UTF-8 "
          "or Shift_JIS)");
      break;
    case log_look::binary:
      line.append(": this is not a text log (it holds binary bytes)");
      break;
  }
  // Only UTF-16 and binary logs get here, their line still open, so both endings must close it.
  // With 3 routed it ends "; check the 3 QSOs read from it on the sheets".
  if (routed == 0) return line.append("; nothing of it is on the sheets\n");
  return line.append("; check the ")
      .append(counted(routed, "QSO", "QSOs"))
      .append(" read from it on the sheets\n");
}

}  // namespace

std::string read_error_note(const std::string& log_name, const std::string& reason) {
  return std::string("tarvik: cannot read the log ")
      .append(shown(log_name))
      .append(": ")
      .append(reason)
      .append("\n");
}

// Blank lines do not count: "A\r\n\r\n" gives false, "A\n\nB" true. A start with no line feed
// gives false, however long it is.
bool holds_more_than_first_line(std::string_view start) {
  const std::size_t end = start.find('\n');
  if (end == std::string_view::npos) return false;
  return start.find_first_not_of("\r\n", end) != std::string_view::npos;
}

std::string run_notes(const std::string& log_name, bool more_than_first_line,
                      const distribution_counts& counts, std::int32_t stations, log_look look,
                      std::string_view misread) {
  std::string notes = look_warning(log_name, look, counts.routed);
  // Of a file refused as no text log, the warning has said all.
  const bool refused = look == log_look::utf16 || look == log_look::binary;
  // Of a file that is no text log, no export is asked after.
  if (counts.routed == 0 && more_than_first_line && look == log_look::text)
    notes.append("tarvik: warning: no QSO of ")
        .append(shown(log_name))
        .append(" is on a band this program knows; is it a ")
        .append(exporters_named())
        .append(" export?\n");
  if (!refused) notes.append(misread);
  const skipped_qsos& s = counts.skipped;
  if (s.total() > 0 && !refused) {
    notes.append("tarvik: warning: ").append(counted(s.total(), "QSO", "QSOs")).append(" skipped:");
    const char* separator = " ";
    // A zero count returns before the separator changes, so the first reason named follows a blank
    // and later ones a comma: "skipped: 2 with no call, 1 damaged".
    const auto reason = [&](std::int32_t count, std::string_view why) {
      if (count == 0) return;
      notes.append(separator).append(std::to_string(count)).append(" ").append(why);
      separator = ", ";
    };
    reason(s.no_call, "with no call");
    reason(s.unknown_band, "on no band this program knows");
    reason(s.cut_short, "cut short");
    reason(s.damaged, "damaged");
    notes.append("\n").append(skipped_place_lines(log_name, s));
  }
  // Unlike the skipped QSOs, guessed calls are reported for a UTF-16 or binary file too.
  if (counts.calls_guessed > 0)
    notes.append("tarvik: warning: ")
        .append(counted(counts.calls_guessed, "QSO", "QSOs"))
        .append(
            " with no call where the log's like lines keep it; the first call after the "
            "sending call taken\n");
  // Duplicates are what is left of the routed QSOs: 120 routed and 100 stations give 20, so
  // `stations` must count the same run's sheets.
  notes.append("tarvik: ")
      .append(counted(counts.routed, "QSO", "QSOs"))
      .append(" read, ")
      .append(counted(stations, "station", "stations"))
      .append(" on the sheets, ")
      .append(counted(counts.routed - stations, "duplicate", "duplicates"))
      .append(" removed\n");
  return notes;
}
