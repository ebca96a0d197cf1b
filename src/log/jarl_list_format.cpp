#include <vector>

#include "base/band_table.h"
#include "log/log_format.h"
#include "log/qso_fields.h"
#include "log/qso_sink.h"

namespace {

// date, time, band, mode, call sign, then the exchange.
constexpr std::size_t DATE_FIELD = 0, TIME_FIELD = 1, BAND_FIELD = 2, MODE_FIELD = 3,
                      CALL_FIELD = 4;

bool is_rule(std::string_view line) {
  const std::string_view text = trimmed(line);
  return text.find_first_not_of("- \t") == std::string_view::npos;
}

bool recognises(std::string_view first_line, std::string_view) {
  return first_line.starts_with("DATE") && first_line.find("CALLSIGN") != std::string_view::npos;
}

void read(log_reader& log, qso_sink& sink) {
  std::string_view line;
  // The first line names the columns.
  if (!next_line(log, line)) return;
  std::vector<std::string_view> fields;
  while (next_line(log, line)) {
    // A blank line is a rule of nothing.
    if (is_rule(line)) continue;
    split_fields(line, fields);
    if (fields.size() <= CALL_FIELD) {
      ++sink.skipped.cut_short;
      continue;
    }
    sink.note_when(fields[DATE_FIELD], fields[TIME_FIELD]);
    sink.offer(band_of_mhz_name(fields[BAND_FIELD]), fields[CALL_FIELD],
               mode_of(fields[MODE_FIELD]));
  }
}

}  // namespace

const log_format JARL_LIST_FORMAT = {
    .recognition = "Recognized this logfile as one of the list-types.\n",
    .name = "JARL log list",
    .band_count = BAND_COUNT,
    .keyed_by = key_rule::portable_suffix,
    .column_width = 9,
    .recognises = recognises,
    .read = read,
};
