#include <algorithm>
#include <cassert>
#include <cstring>
#include <string>

#include "base/band_table.h"
#include "log/log_format.h"
#include "log/qso_fields.h"
#include "log/qso_sink.h"

namespace {

// A length past this is no field but a broken file.
constexpr std::size_t MAX_FIELD = std::size_t{1} << 30;

// The fields of one record that give its QSO; copied, since a record may
// stand across two reads of the file. A field is kept up to LINE_HOLD bytes,
// as a line is: no value this program reads is longer.
struct record {
  std::string call, band, freq, mode, date, time;
  // The exchanges: each a report and a number or text, the text kept over
  // the number where a log gives both.
  std::string rst_sent, stx, stx_string, rst_rcvd, srx, srx_string;
  bool open = false;      // a field of it has been read
  bool damaged = false;   // a field of it is longer than the file: no QSO
  std::int64_t line = 0;  // where its first field stands

  void clear() { *this = record{}; }
};

int band_of_name(std::string_view band) {
  for (int b = 0; b < BAND_COUNT; ++b)
    if (equals_ignoring_case(band, BANDS[b].adif)) return b;
  return NO_BAND;
}

// A field's value without the blanks, tabs and line ends around it, which
// the length of a field may count.
std::string_view value_of(std::string_view field) {
  const std::size_t from = field.find_first_not_of(" \t\r\n");
  if (from == std::string_view::npos) return {};
  return field.substr(from, field.find_last_not_of(" \t\r\n") + 1 - from);
}

// A report and a number as one exchange, "599 10", either perhaps missing.
std::string exchange_of(std::string_view report, std::string_view text, std::string_view number) {
  std::string exchange(value_of(report));
  const std::string_view rest = value_of(text).empty() ? value_of(number) : value_of(text);
  if (!exchange.empty() && !rest.empty()) exchange.push_back(' ');
  return exchange.append(rest);
}

template <class Sink>
void hand_over(const record& r, std::int64_t place, Sink& sink) {
  const long long khz = khz_of_mhz_text(value_of(r.freq));
  int band = NO_BAND;
  std::string_view band_text = value_of(r.band);
  if (!band_text.empty()) {
    band = band_of_name(band_text);
  } else {
    band_text = value_of(r.freq);
    if (khz >= 0) band = band_of_khz(khz);
  }
  std::string sent;
  std::string received;
  if constexpr (Sink::WANTS_DETAILS) {
    sent = exchange_of(r.rst_sent, r.stx_string, r.stx);
    received = exchange_of(r.rst_rcvd, r.srx_string, r.srx);
  }
  const qso_details details = {.date = value_of(r.date),
                               .time = value_of(r.time),
                               .sent = sent,
                               .received = received,
                               .khz = khz > 0 ? khz : 0};
  offer(sink, qso{.band = band,
                  .call = value_of(r.call),
                  .mode = mode_of(value_of(r.mode)),
                  .place = place,
                  .band_text = band_text,
                  .details = &details});
}

// Where the reading of the text stands. The text is read once, in whatever
// pieces it comes: a tag is taken apart as its bytes pass, and only what it
// names is kept, so that no byte is looked at twice and nothing grows with a
// tag that never ends.
struct field_scan {
  enum class state { text, name, length, type, data };
  state at = state::text;
  char name[16] = {};           // the tag's name, while it is short enough to be one this reads
  std::size_t name_size = 0;    // how long it is, however long
  std::size_t length = 0;       // the field's, as far as its digits go
  bool digits = false;          // the length has a digit
  bool typed = false;           // the bytes between the length and '>' begin with ':'
  bool type_seen = false;       // there are such bytes
  std::size_t left = 0;         // of the field's data, still to come
  std::string* into = nullptr;  // where its data goes; null for a field no QSO needs
  std::int64_t line = 1;        // the line the next byte stands on
  std::int64_t tag_line = 0;    // the line of the tag's '<'
};

bool name_is(const field_scan& f, std::string_view word) {
  assert(word.size() <= sizeof f.name);
  return f.name_size == word.size() && equals_ignoring_case({f.name, f.name_size}, word);
}

void open_tag(field_scan& f) {
  f.at = field_scan::state::name;
  f.name_size = 0;
  f.tag_line = f.line;
}

// A tag that ends in '>' with no length.
template <class Sink>
void end_tag(field_scan& f, record& r, Sink& sink) {
  if (name_is(f, "EOR")) {
    if (r.open && !r.damaged) hand_over(r, r.line, sink);
    r.clear();
  } else if (name_is(f, "EOH")) {
    // What the header held is no QSO.
    r.clear();
  }
}

// The field's data begins: `left` is at most how many bytes of the text are
// still to come.
template <class Sink>
void start_data(field_scan& f, record& r, std::uint64_t left, Sink& sink) {
  f.at = field_scan::state::data;
  f.left = f.length;
  f.into = nullptr;
  if (f.length > left) {
    // A length the file has no room for is a damaged record, not its data.
    if (!r.open) r.line = f.tag_line;
    if (!r.damaged) skip_damaged(sink.skipped, r.line, "a field's length runs past the file's end");
    r.damaged = true;
    r.open = true;
    f.at = field_scan::state::text;
    return;
  }
  if (!r.open) r.line = f.tag_line;
  r.open = true;
  if (name_is(f, "CALL"))
    f.into = &r.call;
  else if (name_is(f, "BAND"))
    f.into = &r.band;
  else if (name_is(f, "FREQ"))
    f.into = &r.freq;
  else if (name_is(f, "MODE"))
    f.into = &r.mode;
  else if (name_is(f, "QSO_DATE"))
    f.into = &r.date;
  else if (name_is(f, "TIME_ON"))
    f.into = &r.time;
  else if (name_is(f, "RST_SENT"))
    f.into = &r.rst_sent;
  else if (name_is(f, "STX"))
    f.into = &r.stx;
  else if (name_is(f, "STX_STRING"))
    f.into = &r.stx_string;
  else if (name_is(f, "RST_RCVD"))
    f.into = &r.rst_rcvd;
  else if (name_is(f, "SRX"))
    f.into = &r.srx;
  else if (name_is(f, "SRX_STRING"))
    f.into = &r.srx_string;
  if (f.into != nullptr) f.into->clear();
}

std::int64_t lines_in(const char* from, const char* to) { return std::count(from, to, '\n'); }

// Reads `bytes`, the next piece of the text, handing every record that ends
// to `sink`; `left` is at most how many bytes, these included, are to come.
template <class Sink>
void read_piece(std::string_view bytes, std::uint64_t left, field_scan& f, record& r, Sink& sink) {
  const char* at = bytes.data();
  const char* const stop = at + bytes.size();
  while (at < stop) {
    switch (f.at) {
      case field_scan::state::text: {
        // Anything that is not a tag is text between fields.
        const auto* open = static_cast<const char*>(std::memchr(at, '<', stop - at));
        if (open == nullptr) {
          f.line += lines_in(at, stop);
          return;
        }
        f.line += lines_in(at, open);
        at = open + 1;
        open_tag(f);
        break;
      }
      case field_scan::state::name: {
        const char c = *at;
        if (c == '<') {
          // No tag: the '<' that ends it may open one.
          ++at;
          open_tag(f);
        } else if (c == '>') {
          ++at;
          f.at = field_scan::state::text;
          end_tag(f, r, sink);
        } else if (c == ':') {
          ++at;
          f.at = field_scan::state::length;
          f.length = 0;
          f.digits = false;
        } else {
          if (f.name_size < sizeof f.name) f.name[f.name_size] = c;
          ++f.name_size;
          if (c == '\n') ++f.line;
          ++at;
        }
        break;
      }
      case field_scan::state::length: {
        const char c = *at;
        if (c >= '0' && c <= '9') {
          f.length = f.length * 10 + static_cast<std::size_t>(c - '0');
          f.digits = true;
          ++at;
          if (f.length > MAX_FIELD) f.at = field_scan::state::text;
        } else if (!f.digits) {
          // No tag; the byte is read again as text.
          f.at = field_scan::state::text;
        } else {
          f.at = field_scan::state::type;
          f.type_seen = false;
          f.typed = false;
        }
        break;
      }
      case field_scan::state::type: {
        const char c = *at;
        if (c == '<') {
          f.at = field_scan::state::text;
        } else if (c == '>') {
          ++at;
          if (f.type_seen && !f.typed)
            f.at = field_scan::state::text;
          else
            start_data(f, r, left - static_cast<std::uint64_t>(at - bytes.data()), sink);
        } else {
          if (!f.type_seen) f.typed = c == ':';
          f.type_seen = true;
          if (c == '\n') ++f.line;
          ++at;
        }
        break;
      }
      case field_scan::state::data: {
        const std::size_t n = std::min(f.left, static_cast<std::size_t>(stop - at));
        if (f.into != nullptr && f.into->size() < LINE_HOLD)
          f.into->append(at, std::min(n, LINE_HOLD - f.into->size()));
        f.line += lines_in(at, at + n);
        at += n;
        f.left -= n;
        if (f.left == 0) f.at = field_scan::state::text;
        break;
      }
    }
  }
  // A field whose length is all there ends here even with no byte of data.
  if (f.at == field_scan::state::data && f.left == 0) f.at = field_scan::state::text;
}

bool recognises(std::string_view, std::string_view start) {
  if (!start.empty() && start.front() == '<') return true;
  const std::size_t header_end = find_ignoring_case(start, "<EOH>");
  return header_end != std::string_view::npos && header_end < find_ignoring_case(start, "<EOR>");
}

template <class Sink>
void read(log_reader& log, Sink& sink) {
  // Field lengths count bytes as they stand, CRs too.
  field_scan f;
  record r;
  for (;;) {
    const std::string_view bytes = next_bytes(log);
    if (bytes.empty()) break;
    read_piece(bytes, bytes_left_at_most(log, bytes.size()), f, r, sink);
  }
  // A record without its end, or a field longer than the file, is cut short.
  if (f.at == field_scan::state::data || (r.open && !r.damaged))
    skip_cut_short(sink.skipped, r.line, "the file ends before this record does");
}

// Fields as ADIF writes them, <NAME:LENGTH> or <NAME:LENGTH:TYPE> and then
// LENGTH bytes; the first of each name counts.
log_identity identity(std::string_view start) {
  std::string station;
  std::string op;
  std::string contest;
  for (std::size_t at = start.find('<'); at != std::string_view::npos;
       at = start.find('<', at + 1)) {
    const std::size_t close = start.find_first_of(":<>", at + 1);
    if (close == std::string_view::npos) break;
    if (start[close] != ':') continue;
    const std::string_view name = start.substr(at + 1, close - at - 1);
    std::string* const into = equals_ignoring_case(name, "STATION_CALLSIGN") ? &station
                              : equals_ignoring_case(name, "OPERATOR")       ? &op
                              : equals_ignoring_case(name, "CONTEST_ID")     ? &contest
                                                                             : nullptr;
    if (into == nullptr || !into->empty()) continue;
    std::size_t length = 0;
    std::size_t digit = close + 1;
    for (; digit < start.size() && start[digit] >= '0' && start[digit] <= '9'; ++digit)
      length = std::min<std::size_t>(length * 10 + static_cast<std::size_t>(start[digit] - '0'),
                                     start.size());
    const std::size_t end = start.find('>', digit);
    if (digit == close + 1 || end == std::string_view::npos) continue;
    *into = identity_value(start.substr(end + 1, length));
  }
  log_identity found;
  found.owner = station.empty() ? op : station;
  found.contest = contest;
  return found;
}

}  // namespace

const log_format ADIF_FORMAT = {
    .recognition = "Recognized this logfile as one of the ADIF-types.\n",
    .name = "ADIF",
    .japanese_name = "ADIF",
    .exporter = "ADIF",
    .band_count = BAND_COUNT,
    .keyed_by = key_rule::portable_suffix,
    .column_width = 9,
    .recognises = recognises,
    .read = readers_of([](log_reader& log, auto& sink) { read(log, sink); }),
    .identity = identity,
    .keeps_utc = true,
    .extensions = {".ADI", ".ADIF"},
};
