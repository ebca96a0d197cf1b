#include "base/band_table.h"
#include "base/tokens.h"
#include "log/log_format.h"
#include "log/qso_fields.h"
#include "log/qso_sink.h"
#include "log/zlog_columns.h"
#include "log/zlog_family.h"

namespace {

// Wide exchange fields move every column behind the call right by this much.
constexpr std::size_t SHIFT = 42;
constexpr std::size_t MHZ_COLUMN = 59 + SHIFT;
constexpr std::size_t BAND_COLUMN = 61 + SHIFT;
constexpr std::size_t MODE_COLUMN = 64 + SHIFT;
constexpr int CALL_TOKEN = 4;
// The sent exchange is 30 characters wide and a blank; the received one fills
// what is left of the move up to the multiplier.
constexpr zlog_exchanges EXCHANGES = {56, 51 + SHIFT};

// The heading must be at least 104 characters long, with "MHz" in columns 101 to 103.
bool recognises(std::string_view first_line, std::string_view) {
  return first_line.size() >= MHZ_COLUMN + 3 && first_line.substr(MHZ_COLUMN, 3) == "MHz";
}

template <class Sink>
void read(log_reader& log, Sink& sink) {
  std::string_view line;
  // The first line only names the columns.
  if (!next_line(log, line)) return;
  while (next_line(log, line)) {
    if (is_blank_line(line)) continue;
    const int band = line.size() > SHIFT ? zlog_band(line.substr(SHIFT)) : NO_BAND;
    if (band == NO_BAND) {
      skip_band_column(sink.skipped, log.place, line, BAND_COLUMN);
      continue;
    }
    qso q{.band = band,
          .call = nth_token(line, CALL_TOKEN),
          .mode = zlog_mode(line, MODE_COLUMN),
          .place = log.place};
    const qso_details details = zlog_details(line, EXCHANGES);
    q.details = &details;
    offer(sink, q);
  }
}

}  // namespace

const log_format ZLOG_LONG_FORMAT = zlog_text_row({
    .name = "zLog DOS text, long form",
    .japanese_name = "zLogのDOSテキスト（長い形式）",
    .exporter = "zLog",
    .recognises = recognises,
    .read = readers_of([](log_reader& log, auto& sink) { read(log, sink); }),
});
