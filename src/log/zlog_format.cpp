#include "base/band_table.h"
#include "base/tokens.h"
#include "log/log_format.h"
#include "log/qso_fields.h"
#include "log/qso_lines.h"
#include "log/qso_sink.h"
#include "log/zlog_columns.h"
#include "log/zlog_family.h"

namespace {

// The band in MHz (the band table's `mhz`) is right-aligned to end in column
// 61; its last few characters tell every band apart.
constexpr std::size_t BAND_COLUMN = 61;
constexpr std::size_t MODE_COLUMN = 64;
constexpr int CALL_TOKEN = 4;
constexpr zlog_exchanges EXCHANGES = {38, 51};

[[gnu::always_inline]] inline int band_of(std::string_view line) {
  if (line.size() <= BAND_COLUMN) return NO_BAND;
  switch (line[61]) {
    case '9':
      return 0;
    case '5':
      return 1;
    case '7':
      return 2;
    case '4':
      return line[60] == '1' ? 3 : 7;
    case '1':
      return 4;
    case '8':
      return 5;
    case '0':
      switch (line[59]) {
        case ' ':
          return 6;
        case '2':
          return 9;
        case '4':
          return line[58] == ' ' ? 8 : 10;
        case '6':
          return 11;
        default:
          return NO_BAND;
      }
    default:
      return NO_BAND;
  }
}

bool recognises(std::string_view, std::string_view) { return true; }

// Inlined into the loop over the lines, with the band and the sink's take.
struct read_line {
  template <class Sink>
  [[gnu::always_inline]] void operator()(std::string_view line, std::int64_t place,
                                         Sink& sink) const {
    const int band = band_of(line);
    if (band == NO_BAND) {
      // Only a line that is skipped pays for being counted and named.
      if (!is_blank_line(line)) skip_band_column(sink.skipped, place, line, BAND_COLUMN);
      return;
    }
    qso q{.band = band,
          .call = nth_token(line, CALL_TOKEN),
          .mode = zlog_mode(line, MODE_COLUMN),
          .place = place};
    if constexpr (Sink::WANTS_DETAILS) {
      const qso_details details = zlog_details(line, EXCHANGES);
      q.details = &details;
      sink.take(q);
    } else {
      sink.take(q);
    }
  }
};

}  // namespace

int zlog_band(std::string_view line) { return band_of(line); }

const log_format ZLOG_FORMAT = zlog_text_row({
    .name = "zLog-type DOS text",
    .japanese_name = "zLog形式のDOSテキスト",
    .exporter = "zLog",
    .told_by = evidence::anything,
    .recognises = recognises,
    .read = readers_of(qso_lines_reader<read_line>{}),
});
