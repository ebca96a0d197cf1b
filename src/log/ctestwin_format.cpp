#include "base/band_table.h"
#include "log/log_format.h"
#include "log/qso_fields.h"
#include "log/qso_sink.h"

namespace {

// Fixed columns, counting from 0, each read trimmed.
constexpr std::size_t CALL_FROM = 16, CALL_TO = 28;
constexpr std::size_t BAND_FROM = 28, BAND_TO = 36;
constexpr std::size_t MODE_FROM = 36, MODE_TO = 41;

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

void read(log_reader& log, qso_sink& sink) {
  std::string_view line;
  // The first line counts the stations worked.
  if (!next_line(log, line)) return;
  while (next_line(log, line)) {
    if (is_blank_line(line)) continue;
    if (line.size() <= BAND_FROM) {
      ++sink.skipped.cut_short;
      continue;
    }
    sink.offer(band_of(column_field(line, BAND_FROM, BAND_TO)),
               column_field(line, CALL_FROM, CALL_TO),
               mode_of(column_field(line, MODE_FROM, MODE_TO)));
  }
}

}  // namespace

const log_format CTESTWIN_FORMAT = {
    "Recognized this logfile as one of the CTESTWIN-types.\n",
    BAND_COUNT,
    key_rule::portable_suffix,
    9,
    recognises,
    read,
};
