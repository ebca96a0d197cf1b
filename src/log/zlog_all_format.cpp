#include "base/band_table.h"
#include "log/log_format.h"
#include "log/qso_fields.h"
#include "log/qso_sink.h"
#include "log/zlog_family.h"

namespace {

// Counting from 0, each read trimmed.
constexpr qso_columns COLUMNS = {17, 30, 66, 71, 71, 76};
// The exchanges, each with its report: RSTs and ExSent, then RSTr and ExRcvd,
// up to the multiplier.
constexpr std::size_t SENT_FROM = 30, RECEIVED_FROM = 42, MULTIPLIER_FROM = 55;

// zLog's own electronic log (the log sheet of the summary sheet it writes)
// starts right at the column heading, without the line naming the program:
// its own heading, the call's column named where the call stands and both
// exchanges named as zLog names them. A zLog-type log's first line may name
// its columns in much the same words, but never so.
bool is_column_heading(std::string_view line) {
  return line.starts_with("Date ") && line.size() > COLUMNS.call_from + 9 &&
         line.substr(COLUMNS.call_from, 9) == "Callsign " &&
         line.find(" ExSent ") != std::string_view::npos &&
         line.find(" ExRcvd ") != std::string_view::npos &&
         line.find(" MHz ") != std::string_view::npos;
}

bool recognises(std::string_view first_line, std::string_view) {
  return first_line.starts_with("zLog for Windows") || is_column_heading(first_line);
}

template <class Sink>
void read(log_reader& log, Sink& sink) {
  std::string_view line;
  // The first line names the program, or is the column heading.
  if (!next_line(log, line)) return;
  bool in_qsos = false;
  while (next_line(log, line)) {
    if (is_blank_line(line)) continue;
    // The column heading stands before the first QSO.
    if (!in_qsos && line.starts_with("Date")) continue;
    in_qsos = true;
    qso q{.place = log.place};
    if (!read_columns(line, COLUMNS, band_of_mhz_name, q)) {
      skip_cut_short(sink.skipped, log.place, "the line ends before its band column");
      continue;
    }
    const qso_details details = {.date = column_field(line, 0, 10),
                                 .time = column_field(line, 11, 16),
                                 .sent = column_field(line, SENT_FROM, RECEIVED_FROM),
                                 .received = column_field(line, RECEIVED_FROM, MULTIPLIER_FROM)};
    q.details = &details;
    offer(sink, q);
  }
}

}  // namespace

const log_format ZLOG_ALL_FORMAT = zlog_text_row({
    .name = "zLog ALL and zLog's electronic log",
    .japanese_name = "zLog ALL・zLogの電子ログ",
    .exporter = "zLog",
    .recognises = recognises,
    .read = readers_of([](log_reader& log, auto& sink) { read(log, sink); }),
    .extensions = {".ALL"},
});
