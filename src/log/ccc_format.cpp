#include "base/tokens.h"
#include "log/log_format.h"
#include "log/qso_fields.h"
#include "log/qso_lines.h"
#include "log/qso_sink.h"

namespace {

// The band in metres (the band table's ADIF name without its "m") ends in
// column 14.
constexpr std::size_t BAND_COLUMN = 14;
// Month and day, then the time, stand first.
constexpr int DATE_TOKEN = 1, TIME_TOKEN = 2, CALL_TOKEN = 5;
// 160 m to 10 m: the first six rows of the band table.
constexpr int CCC_BANDS = 6;

[[gnu::always_inline]] inline int band_of(std::string_view line) {
  if (line.size() <= BAND_COLUMN) return NO_BAND;
  switch (line[13]) {
    case '6':
      return 0;
    case '8':
      return 1;
    case '4':
      return 2;
    case '2':
      return 3;
    case '1':
      return line[14] == '5' ? 4 : 5;
    default:
      return NO_BAND;
  }
}

// "OPERATORS: QJ1TST": a line of the log's header, which its first token,
// a name and a colon, tells from a QSO; passed over as the first line is.
// Asked only of a line that gives no call or no band, so that a QSO line
// pays nothing for it; a header line of five tokens or more whose columns
// 13 and 14 name a band still reads as a QSO.
[[gnu::noinline]] bool is_header_line(std::string_view line) {
  const std::string_view name = nth_token(line, 1);
  return name.size() > 1 && name.back() == ':';
}

bool recognises(std::string_view first_line, std::string_view) {
  return !first_line.empty() && first_line.front() == 'C';
}

// Inlined into the loop over the lines, with the band and the sink's take.
// The exchanges behind the call are not told apart by the layout: none is
// handed over.
struct read_line {
  template <class Sink>
  [[gnu::always_inline]] void operator()(std::string_view line, std::int64_t place,
                                         Sink& sink) const {
    const int band = band_of(line);
    // These logs carry no mode that the sheet could tell apart.
    if (band != NO_BAND) {
      qso q{.band = band, .call = nth_token(line, CALL_TOKEN), .place = place};
      if (q.call.empty() && is_header_line(line)) return;
      if constexpr (Sink::WANTS_DETAILS) {
        const qso_details details = {.date = nth_token(line, DATE_TOKEN),
                                     .time = nth_token(line, TIME_TOKEN)};
        q.details = &details;
        sink.take(q);
      } else {
        sink.take(q);
      }
    } else if (!is_blank_line(line) && !is_header_line(line)) {
      skip_band_column(sink.skipped, place, line, BAND_COLUMN);
    }
  }
};

}  // namespace

const log_format CCC_FORMAT = {
    .recognition = "Recognized this logfile as one of the CCC-types.\n",
    .name = "CCC-type DOS text",
    .japanese_name = "CCC形式のDOSテキスト",
    .exporter = "CCC",
    .band_count = CCC_BANDS,
    .keyed_by = key_rule::reversed,
    .column_width = 11,
    .told_by = evidence::first_character,
    .recognises = recognises,
    .read = readers_of(qso_lines_reader<read_line>{}),
};
