#include <algorithm>
#include <string>

#include "base/band_table.h"
#include "log/log_format.h"
#include "log/qso_fields.h"
#include "log/qso_sink.h"

namespace {

// A length past this is no field but a broken file.
constexpr std::size_t MAX_FIELD = std::size_t{1} << 30;

// The fields of one record that give its QSO; copied, since a record may
// stand across two reads of the file.
struct record {
  std::string call, band, freq, mode, date, time;
  bool open = false;      // a field of it has been read
  std::int64_t line = 0;  // where its first field stands

  void clear() { *this = record{}; }
};

// The band rows in table order, as ADIF names them.
int band_of_name(std::string_view band) {
  static constexpr std::string_view NAMES[BAND_COUNT] = {
      "160m", "80m", "40m", "20m", "15m", "10m", "6m", "2m", "70cm", "23cm", "13cm", "6cm",
  };
  for (int b = 0; b < BAND_COUNT; ++b)
    if (equals_ignoring_case(band, NAMES[b])) return b;
  return NO_BAND;
}

// A field's value without the blanks, tabs and line ends around it, which
// the length of a field may count.
std::string_view value_of(std::string_view field) {
  const std::size_t from = field.find_first_not_of(" \t\r\n");
  if (from == std::string_view::npos) return {};
  return field.substr(from, field.find_last_not_of(" \t\r\n") + 1 - from);
}

void hand_over(const record& r, qso_sink& sink) {
  int band = NO_BAND;
  if (const std::string_view name = value_of(r.band); !name.empty())
    band = band_of_name(name);
  else if (const long long khz = khz_of_mhz_text(value_of(r.freq)); khz >= 0)
    band = band_of_khz(khz);
  sink.note_when(value_of(r.date), value_of(r.time));
  sink.offer(band, value_of(r.call), mode_of(value_of(r.mode)));
}

enum class step { done, more, cut_short };

// The line of a byte of the text read so far, counted once however many
// bytes are asked after each other.
struct line_counter {
  std::size_t counted = 0;  // bytes of the text counted
  std::int64_t line = 1;    // the line the byte at `counted` stands on

  std::int64_t line_of(std::string_view text, std::size_t at) {
    line += std::count(text.begin() + static_cast<std::ptrdiff_t>(counted),
                       text.begin() + static_cast<std::ptrdiff_t>(at), '\n');
    counted = at;
    return line;
  }
};

// Reads the fields of `text` from `at` on into `r`, handing every record
// that ends to `sink`. Gives where to go on from: a field that `text` holds
// only the start of is read again once more has come.
step read_fields(std::string_view text, std::size_t& at, bool at_end, record& r,
                 line_counter& lines, std::int64_t& place, qso_sink& sink) {
  for (;;) {
    const std::size_t open = text.find('<', at);
    if (open == std::string_view::npos) {
      at = text.size();
      return step::done;
    }
    const std::size_t close = text.find_first_of(":><", open + 1);
    if (close == std::string_view::npos) {
      at = open;
      return at_end ? step::done : step::more;
    }
    at = open + 1;
    // Anything that is not a tag is text between fields.
    if (text[close] == '<') continue;
    const std::string_view name = text.substr(open + 1, close - open - 1);
    if (text[close] == '>') {
      at = close + 1;
      if (equals_ignoring_case(name, "EOR")) {
        if (r.open) {
          place = r.line;
          hand_over(r, sink);
        }
        r.clear();
      } else if (equals_ignoring_case(name, "EOH")) {
        // What the header held is no QSO.
        r.clear();
      }
      continue;
    }
    std::size_t length = 0;
    std::size_t digit = close + 1;
    for (; digit < text.size() && text[digit] >= '0' && text[digit] <= '9'; ++digit) {
      length = length * 10 + static_cast<std::size_t>(text[digit] - '0');
      if (length > MAX_FIELD) break;
    }
    if (digit == text.size()) {
      at = open;
      return at_end ? step::done : step::more;
    }
    if (digit == close + 1 || length > MAX_FIELD) continue;
    // A type letter may follow the length.
    const std::size_t end = text.find_first_of("><", digit);
    if (end == std::string_view::npos) {
      at = open;
      return at_end ? step::done : step::more;
    }
    if (text[end] == '<' || (end != digit && text[digit] != ':')) continue;
    if (text.size() - (end + 1) < length) {
      at = open;
      return at_end ? step::cut_short : step::more;
    }
    const std::string_view data = text.substr(end + 1, length);
    at = end + 1 + length;
    if (!r.open) r.line = lines.line_of(text, open);
    r.open = true;
    if (equals_ignoring_case(name, "CALL"))
      r.call.assign(data);
    else if (equals_ignoring_case(name, "BAND"))
      r.band.assign(data);
    else if (equals_ignoring_case(name, "FREQ"))
      r.freq.assign(data);
    else if (equals_ignoring_case(name, "MODE"))
      r.mode.assign(data);
    else if (equals_ignoring_case(name, "QSO_DATE"))
      r.date.assign(data);
    else if (equals_ignoring_case(name, "TIME_ON"))
      r.time.assign(data);
  }
}

bool recognises(std::string_view, std::string_view start) {
  if (!start.empty() && start.front() == '<') return true;
  const std::size_t header_end = find_ignoring_case(start, "<EOH>");
  return header_end != std::string_view::npos && header_end < find_ignoring_case(start, "<EOR>");
}

void read(log_reader& log, qso_sink& sink) {
  // Field lengths count bytes as they stand, CRs too.
  std::string pending;
  record r;
  line_counter lines;
  for (;;) {
    const std::string_view bytes = next_bytes(log);
    const bool at_end = bytes.empty();
    pending.append(bytes);
    std::size_t at = 0;
    const step s = read_fields(pending, at, at_end, r, lines, log.place, sink);
    if (at_end) {
      // A record without its end, or a field longer than the file, is cut short.
      if (s == step::cut_short || r.open) ++sink.skipped.cut_short;
      return;
    }
    // The count goes on from what is kept.
    lines.line_of(pending, at);
    lines.counted = 0;
    pending.erase(0, at);
  }
}

}  // namespace

const log_format ADIF_FORMAT = {
    .recognition = "Recognized this logfile as one of the ADIF-types.\n",
    .name = "ADIF",
    .exporter = "ADIF",
    .band_count = BAND_COUNT,
    .key = key_rule::portable_suffix,
    .column_width = 9,
    .recognises = recognises,
    .read = read,
    .extensions = {".ADI", ".ADIF"},
};
