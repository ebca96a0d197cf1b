#include <algorithm>
#include <charconv>
#include <vector>

#include "base/band_table.h"
#include "log/log_format.h"
#include "log/qso_fields.h"
#include "log/qso_sink.h"

namespace {

constexpr std::string_view QSO_TAG = "QSO:";
// After the tag: frequency, mode, date, time, the sending call; then the sent
// exchange, the worked call, the received exchange, perhaps a transmitter id.
constexpr std::size_t FREQUENCY = 0, MODE = 1, SENDING_CALL = 4;

// A band designator, or a frequency in kHz.
int band_of(std::string_view frequency) {
  struct named {
    std::string_view name;
    int band;
  };
  static constexpr named DESIGNATORS[] = {
      {"50", 6},   {"144", 7},   {"432", 8},   {"430", 8},   {"1.2G", 9},
      {"1200", 9}, {"2.3G", 10}, {"2400", 10}, {"5.7G", 11}, {"5600", 11},
  };
  for (const named& d : DESIGNATORS)
    if (equals_ignoring_case(frequency, d.name)) return d.band;
  long long khz = 0;
  const char* const end = frequency.data() + frequency.size();
  const auto [stop, error] = std::from_chars(frequency.data(), end, khz);
  if (error != std::errc()) return NO_BAND;
  // A fraction of a kHz ("14042.5") moves no frequency across a band edge.
  if (stop != end && (*stop != '.' || stop + 1 == end ||
                      !std::all_of(stop + 1, end, [](char c) { return c >= '0' && c <= '9'; })))
    return NO_BAND;
  return band_of_khz(khz);
}

// The worked call of a QSO line's tokens (the tag left out); empty when none
// is call-shaped.
std::string_view worked_call(const std::vector<std::string_view>& t) {
  const std::size_t n = t.size();
  // The exchanges taken as the same length, with an odd token a transmitter id.
  if (n >= 6) {
    const std::size_t sent = n % 2 == 0 ? (n - 6) / 2 : (n - 7) / 2;
    const std::size_t guess = SENDING_CALL + 1 + sent;
    if (guess < n && is_call_shaped(t[guess])) return t[guess];
  }
  for (std::size_t i = SENDING_CALL + 1; i < n; ++i)
    if (is_call_shaped(t[i]) && !is_grid_locator(t[i])) return t[i];
  return {};
}

bool recognises(std::string_view first_line, std::string_view) {
  return first_line.starts_with("START-OF-LOG:") || first_line.starts_with(QSO_TAG);
}

void read(log_reader& log, qso_sink& sink) {
  std::string_view line;
  std::vector<std::string_view> tokens;
  // A log cut down to its QSO lines has a QSO on its first line too.
  while (next_line(log, line)) {
    if (!line.starts_with(QSO_TAG)) continue;
    split_tokens(line.substr(QSO_TAG.size()), tokens);
    if (tokens.size() <= SENDING_CALL) {
      ++sink.skipped.cut_short;
      continue;
    }
    sink.offer(band_of(tokens[FREQUENCY]), worked_call(tokens), mode_of(tokens[MODE]));
  }
}

}  // namespace

const log_format CABRILLO_FORMAT = {
    .recognition = "Recognized this logfile as one of the Cabrillo-types.\n",
    .band_count = BAND_COUNT,
    .key = key_rule::portable_suffix,
    .column_width = 9,
    .recognises = recognises,
    .read = read,
};
