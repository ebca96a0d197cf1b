#include "base/band_table.h"
#include "log/log_format.h"
#include "log/qso_fields.h"
#include "log/qso_sink.h"

namespace {

// Fixed columns, counting from 0, each read trimmed.
constexpr std::size_t CALL_FROM = 17, CALL_TO = 30;
constexpr std::size_t BAND_FROM = 66, BAND_TO = 71;
constexpr std::size_t MODE_FROM = 71, MODE_TO = 76;

bool recognises(std::string_view first_line, std::string_view) {
  return first_line.starts_with("zLog for Windows");
}

void read(log_reader& log, qso_sink& sink) {
  std::string_view line;
  // The first line names the program.
  if (!next_line(log, line)) return;
  bool in_qsos = false;
  while (next_line(log, line)) {
    if (is_blank_line(line)) continue;
    // The column heading stands before the first QSO.
    if (!in_qsos && line.starts_with("Date")) continue;
    in_qsos = true;
    if (line.size() <= BAND_FROM) {
      ++sink.skipped.cut_short;
      continue;
    }
    sink.offer(band_of_mhz_name(column_field(line, BAND_FROM, BAND_TO)),
               column_field(line, CALL_FROM, CALL_TO),
               mode_of(column_field(line, MODE_FROM, MODE_TO)));
  }
}

}  // namespace

const log_format ZLOG_ALL_FORMAT = {
    "Recognized this logfile as one of the zLog-types.\n",
    BAND_COUNT,
    key_rule::portable_suffix,
    9,
    recognises,
    read,
};
