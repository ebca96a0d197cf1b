#include <vector>

#include "base/band_table.h"
#include "log/log_format.h"
#include "log/qso_fields.h"
#include "log/qso_sink.h"

namespace {

// Counting from 0, each read trimmed.
constexpr qso_columns COLUMNS = {16, 28, 28, 36, 36, 41};
// Behind the mode, the exchanges: the sent one's fields, then as many
// received.
constexpr std::size_t EXCHANGE_COLUMN = 41;

// The band carries its unit: "7MHz", "1200MHz", "1.2GHz".
int band_of(std::string_view band) {
  if (band.size() > 3) {
    const std::string_view unit = band.substr(band.size() - 3);
    const std::string_view number = band.substr(0, band.size() - 3);
    if (equals_ignoring_case(unit, "MHz")) return band_of_mhz_name(number);
    if (equals_ignoring_case(unit, "GHz")) {
      // "1.2GHz" is named as "1.2G" is.
      const std::string_view gigahertz = band.substr(0, band.size() - 2);
      return band_of_mhz_name(gigahertz);
    }
  }
  return NO_BAND;
}

bool recognises(std::string_view first_line, std::string_view) {
  return first_line.starts_with("Worked ");
}

template <class Sink>
void read(log_reader& log, Sink& sink) {
  std::string_view line;
  std::vector<std::string_view> exchange;
  // The first line counts the stations worked.
  if (!next_line(log, line)) return;
  while (next_line(log, line)) {
    if (is_blank_line(line)) continue;
    qso q{.place = log.place};
    if (!read_columns(line, COLUMNS, band_of, q)) {
      skip_cut_short(sink.skipped, log.place, "the line ends before its band column");
      continue;
    }
    // Month and day, then the time, behind the QSO's number.
    qso_details details = {.date = column_field(line, 4, 10), .time = column_field(line, 10, 16)};
    // The exchanges are split only for a sink that reads them.
    if constexpr (Sink::WANTS_DETAILS) {
      split_fields(line.size() > EXCHANGE_COLUMN ? line.substr(EXCHANGE_COLUMN) : "", exchange);
      details.sent = fields_text(exchange, 0, exchange.size() / 2);
      details.received = fields_text(exchange, exchange.size() / 2, exchange.size());
    }
    q.details = &details;
    offer(sink, q);
  }
}

}  // namespace

const log_format CTESTWIN_FORMAT = {
    .recognition = "Recognized this logfile as one of the CTESTWIN-types.\n",
    .name = "CTESTWIN text",
    .japanese_name = "CTESTWINのテキスト",
    .exporter = "CTESTWIN",
    .band_count = BAND_COUNT,
    .keyed_by = key_rule::portable_suffix,
    .column_width = 9,
    .recognises = recognises,
    .read = readers_of([](log_reader& log, auto& sink) { read(log, sink); }),
};
