#include <algorithm>
#include <charconv>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/band_table.h"
#include "log/log_format.h"
#include "log/qso_fields.h"
#include "log/qso_sink.h"

namespace {

constexpr std::string_view QSO_TAG = "QSO:";
// After the tag: frequency, mode, date, time, the sending call; then the sent
// exchange, the worked call, the received exchange, perhaps a transmitter id.
constexpr std::size_t FREQUENCY = 0, MODE = 1, DATE = 2, TIME = 3, SENDING_CALL = 4;

// A frequency in whole kHz ("14042", "14042.5"); 0 for a band designator or
// no number at all.
std::int64_t khz_of(std::string_view frequency) {
  long long khz = 0;
  const char* const end = frequency.data() + frequency.size();
  const auto [stop, error] = std::from_chars(frequency.data(), end, khz);
  if (error != std::errc() || khz <= 0) return 0;
  // A fraction of a kHz moves no frequency across a band edge.
  if (stop != end && (*stop != '.' || stop + 1 == end ||
                      !std::all_of(stop + 1, end, [](char c) { return c >= '0' && c <= '9'; })))
    return 0;
  return khz;
}

// A band designator, or a frequency in kHz.
int band_of(std::string_view frequency) {
  const int named = band_of_cabrillo_designator(frequency);
  if (named != NO_BAND) return named;
  const std::int64_t khz = khz_of(frequency);
  return khz > 0 ? band_of_khz(khz) : NO_BAND;
}

// The worked call of a QSO line's fields (the tag left out); empty when none
// is call-shaped.
std::string_view worked_call(const std::vector<std::string_view>& t) {
  const std::size_t n = t.size();
  // The exchanges taken as the same length, with an odd field a transmitter id.
  if (n >= 6) {
    const std::size_t sent = n % 2 == 0 ? (n - 6) / 2 : (n - 7) / 2;
    const std::size_t guess = SENDING_CALL + 1 + sent;
    if (guess < n && is_call_shaped(t[guess])) return t[guess];
  }
  for (std::size_t i = SENDING_CALL + 1; i < n; ++i)
    if (is_call_shaped(t[i]) && !is_grid_locator(t[i])) return t[i];
  return {};
}

// A line without the blanks and tabs in front of it: a log a person edited
// may indent its lines.
std::string_view unindented(std::string_view line) {
  const std::size_t text = line.find_first_not_of(" \t");
  return text == std::string_view::npos ? std::string_view() : line.substr(text);
}

// A header line: its tag, capitals, digits and hyphens, then ':'.
bool is_tag_line(std::string_view text) {
  const std::size_t colon = text.find(':');
  return colon != 0 && colon != std::string_view::npos &&
         std::all_of(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(colon), [](char c) {
           return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
         });
}

// By START-OF-LOG: or a QSO line after nothing but header lines ("CALLSIGN:
// ...", "CONTEST: ...") and blank lines: a log may be cut down to its header
// lines and its QSOs.
bool recognises(std::string_view, std::string_view start) {
  bool cabrillo = false;
  for_each_start_line(start, [&](std::string_view line, std::string_view) {
    const std::string_view text = unindented(line);
    if (text.empty()) return true;
    if (text.starts_with(QSO_TAG) || text.starts_with("START-OF-LOG:")) {
      cabrillo = true;
      return false;
    }
    return is_tag_line(text);
  });
  return cabrillo;
}

// What the QSO lines of one field count show of where their worked call
// stands.
struct column_count {
  std::size_t lines = 0;
  std::size_t last_call = 0;  // one past the last place behind the sending call that held a call
  // By place, from SENDING_CALL + 1 on, in one of the two: a byte a place
  // for a count of fewer than 256 lines, which no place can pass, so that a
  // log of lines of every token count tallies in a quarter of the bytes; else
  // four bytes, as a place holds a call on no more lines than a log of some
  // hundred gigabytes has.
  std::vector<std::uint8_t> few_votes = {};
  std::vector<std::uint32_t> votes = {};
  std::size_t column = std::string_view::npos;
};

constexpr std::size_t FEW_LINES = 255;

template <typename T>
void count_votes(std::vector<T>& votes, const std::vector<std::string_view>& t) {
  for (std::size_t i = 0; i < votes.size(); ++i)
    if (reads_as_call(t[SENDING_CALL + 1 + i])) ++votes[i];
}

// The place the most votes went to, the first of those that tie; none for
// no vote at all.
template <typename T>
std::size_t most_voted(const std::vector<T>& votes) {
  const auto best = std::max_element(votes.begin(), votes.end());
  if (best == votes.end() || *best == 0) return std::string_view::npos;
  return SENDING_CALL + 1 + static_cast<std::size_t>(best - votes.begin());
}

// Calls `take` with the fields of every QSO line still to come, the tag left
// out, the reader's place at the line.
template <typename F>
void for_each_qso_line(log_reader& log, F&& take) {
  std::vector<std::string_view> fields;
  std::string_view line;
  // A log cut down to its QSO lines has a QSO on its first line too.
  while (next_line(log, line))
    if (const std::string_view text = unindented(line); text.starts_with(QSO_TAG)) {
      split_fields(text.substr(QSO_TAG.size()), fields);
      take(fields, log.place);
    }
}

// Where the worked call stands on the QSO lines of each field count: the
// place behind the sending call that holds a call most often, the first of
// those that tie; none when no place ever does. The log is read for it
// twice from where it stands, and left there: only counts are held, never
// its lines.
std::map<std::size_t, column_count> call_columns(log_reader& log) {
  const reading_mark start = mark_reading(log);
  std::map<std::size_t, column_count> counts;
  for_each_qso_line(log, [&](const std::vector<std::string_view>& t, std::int64_t) {
    column_count& c = counts[t.size()];
    ++c.lines;
    for (std::size_t i = t.size(); i > SENDING_CALL + 1 + c.last_call; --i)
      if (reads_as_call(t[i - 1])) {
        c.last_call = i - (SENDING_CALL + 1);
        break;
      }
  });
  // A count of one line votes for its first call: no tally is needed.
  bool tally = false;
  for (auto& [count, c] : counts)
    if (c.lines > 1 && c.last_call > 0) {
      if (c.lines <= FEW_LINES)
        c.few_votes.assign(c.last_call, 0);
      else
        c.votes.assign(c.last_call, 0);
      tally = true;
    }
  if (tally) {
    return_to(log, start);
    for_each_qso_line(log, [&](const std::vector<std::string_view>& t, std::int64_t) {
      column_count& c = counts[t.size()];
      count_votes(c.few_votes, t);
      count_votes(c.votes, t);
    });
  }
  for (auto& [count, c] : counts) {
    if (!c.few_votes.empty()) c.column = most_voted(c.few_votes);
    if (!c.votes.empty()) c.column = most_voted(c.votes);
    c.few_votes = {};
    c.votes = {};
  }
  return_to(log, start);
  return counts;
}

template <class Sink>
void read(log_reader& log, Sink& sink) {
  // The column is taken from all the lines of a count before the first QSO.
  std::map<std::size_t, column_count> columns = call_columns(log);
  for_each_qso_line(log, [&](const std::vector<std::string_view>& t, std::int64_t place) {
    if (t.size() <= SENDING_CALL) {
      skip_cut_short(sink.skipped, place, "the QSO line ends before its fields do");
      return;
    }
    const column_count& c = columns[t.size()];
    std::size_t column = c.column;
    // The one line of its count: its first call is where the vote would put it.
    if (c.lines == 1 && c.last_call > 0)
      column = static_cast<std::size_t>(
          std::find_if(t.begin() + SENDING_CALL + 1, t.end(), reads_as_call) - t.begin());
    std::string_view call;
    if (column != std::string_view::npos && reads_as_call(t[column])) {
      call = t[column];
    } else {
      // The first field behind the sending call that looks like a call, else
      // the guess by the exchanges' lengths.
      const auto like = std::find_if(t.begin() + SENDING_CALL + 1, t.end(), reads_as_call);
      call = like != t.end() ? *like : worked_call(t);
      // Out of the column its like lines keep the call in: a guess worth a word.
      if (column != std::string_view::npos && !call.empty()) ++sink.calls_guessed;
    }
    qso_details details = {.date = t[DATE], .time = t[TIME], .khz = khz_of(t[FREQUENCY])};
    // The exchanges stand on either side of the worked call.
    const auto at = static_cast<std::size_t>(
        std::find_if(t.begin() + SENDING_CALL + 1, t.end(),
                     [&](std::string_view f) { return f.data() == call.data(); }) -
        t.begin());
    if (at < t.size()) {
      details.sent = fields_text(t, SENDING_CALL + 1, at);
      details.received = fields_text(t, at + 1, t.size());
    }
    offer(sink, qso{.band = band_of(t[FREQUENCY]),
                    .call = call,
                    .mode = mode_of(t[MODE]),
                    .place = place,
                    .band_text = t[FREQUENCY],
                    .details = &details});
  });
}

// The header lines stand before the first QSO line.
log_identity identity(std::string_view start) {
  log_identity found;
  for_each_start_line(start, [&](std::string_view whole, std::string_view) {
    const std::string_view line = unindented(whole);
    if (starts_with_ignoring_case(line, "QSO:")) return false;
    for (auto [tag, into] : {std::pair{std::string_view("CALLSIGN:"), &found.owner},
                             std::pair{std::string_view("CONTEST:"), &found.contest},
                             std::pair{std::string_view("CLAIMED-SCORE:"), &found.claimed_score}})
      if (into->empty() && starts_with_ignoring_case(line, tag))
        *into = identity_value(line.substr(tag.size()));
    if (const std::size_t colon = line.find(':');
        starts_with_ignoring_case(line, "CATEGORY-") && colon != std::string_view::npos)
      found.categories.emplace_back(identity_value(line.substr(0, colon)),
                                    identity_value(line.substr(colon + 1)));
    return true;
  });
  return found;
}

}  // namespace

const log_format CABRILLO_FORMAT = {
    .recognition = "Recognized this logfile as one of the Cabrillo-types.\n",
    .name = "Cabrillo",
    .japanese_name = "Cabrillo",
    .exporter = "Cabrillo",
    .band_count = BAND_COUNT,
    .keyed_by = key_rule::portable_suffix,
    .column_width = 9,
    .recognises = recognises,
    .read = readers_of([](log_reader& log, auto& sink) { read(log, sink); }),
    .identity = identity,
    .keeps_utc = true,
    .extensions = {".LOG", ".CBR"},
};
