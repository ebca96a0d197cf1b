/*
 * Reads a log laid out as a table under a heading line. The heading is used twice: its words tell
 * the kind, and the positions of SENT and RCVD in it fix where the exchanges stand in the lines
 * below. Date, time, band, mode and call are taken by their order between blanks instead, so they
 * need not line up with the heading. Each line with a call goes to the sink through offer; shorter
 * ones are noted as skipped.
 */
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

// Where the heading puts the exchanges: each starts where its heading does
// and ends where the next heading starts.
struct exchange_columns {
  std::size_t sent = std::string_view::npos, received = std::string_view::npos;
  std::size_t received_end = std::string_view::npos;
};

// Offsets, not views, so that they hold once `line` has moved on. For "DATE TIME BAND MODE
// CALLSIGN SENT RCVD MULTI", sent is 29, received 34 and received_end 39; with no heading behind
// RCVD, received_end stays npos.
exchange_columns exchanges_of(std::string_view heading) {
  exchange_columns at;
  at.sent = heading.find("SENT");
  at.received = heading.find("RCVD");
  if (at.received != std::string_view::npos) {
    const std::size_t gap = heading.find_first_of(" \t", at.received);
    if (gap != std::string_view::npos) at.received_end = heading.find_first_not_of(" \t", gap);
  }
  return at;
}

template <class Sink>
void read(log_reader& log, Sink& sink) {
  std::string_view line;
  // The first line names the columns.
  if (!next_line(log, line)) return;
  const exchange_columns exchanges = exchanges_of(line);
  std::vector<std::string_view> fields;
  while (next_line(log, line)) {
    // A blank line is a rule of nothing.
    if (is_rule(line)) continue;
    split_fields(line, fields);
    // At least five fields are needed, as the indexes below run up to CALL_FIELD.
    if (fields.size() <= CALL_FIELD) {
      skip_cut_short(sink.skipped, log.place, "the line ends before its call does");
      continue;
    }
    qso_details details = {.date = fields[DATE_FIELD], .time = fields[TIME_FIELD]};
    // Without SENT in the heading, sent is npos, which is less than nothing, so both exchanges
    // stay unset; so do they where RCVD stands before SENT.
    if (exchanges.sent < exchanges.received) {
      details.sent = column_field(line, exchanges.sent, exchanges.received);
      details.received = column_field(line, exchanges.received, exchanges.received_end);
    }
    offer(sink, qso{.band = band_of_mhz_name(fields[BAND_FIELD]),
                    .call = fields[CALL_FIELD],
                    .mode = mode_of(fields[MODE_FIELD]),
                    .place = log.place,
                    .band_text = fields[BAND_FIELD],
                    .details = &details});
  }
}

}  // namespace

// `told_by` keeps its default, evidence::signature, so the heading is tried before the
// first-character rule.
const log_format JARL_LIST_FORMAT = {
    .recognition = "Recognized this logfile as one of the list-types.\n",
    .name = "JARL log list",
    .japanese_name = "JARLのログリスト",
    .band_count = BAND_COUNT,
    .keyed_by = key_rule::portable_suffix,
    .column_width = 9,
    .recognises = recognises,
    .read = readers_of([](log_reader& log, auto& sink) { read(log, sink); }),
};
