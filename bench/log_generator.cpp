#include "log_generator.h"

#include <array>
#include <cstddef>
#include <stdexcept>
#include <unordered_set>
#include <utility>

namespace bench {
namespace {

constexpr std::array<std::string_view, 12> zlog_bands = {
    "1.9", "3.5", "7", "14", "21", "28", "50", "144", "430", "1200", "2400", "5600"};
constexpr std::array<std::string_view, 6> ccc_bands = {"160", "80", "40", "20", "15", "10"};

constexpr std::array<std::string_view, 5> mode_names = {"CW", "SSB", "FM", "AM", "RTTY"};
constexpr int cw = 0;
constexpr int rtty = 4;

// Per-mille weights of the modes on a band, in mode_names order.
using mode_weights = std::array<int, 5>;
constexpr mode_weights hf_weights = {550, 400, 0, 0, 50};
constexpr mode_weights vhf_weights = {350, 250, 350, 50, 0};
constexpr mode_weights ccc_weights = {700, 300, 0, 0, 0};
constexpr int first_vhf_band = 6;  // 50 MHz: FM and AM show up from here on

// Rates in per mille of the lines of a band. A second-mode line follows ~15 % of the first
// contacts: 117 / (1000 - 100 - 117) is about 0.15.
constexpr int repeat_rate = 100;
constexpr int second_mode_rate = 117;
constexpr int portable_rate = 100;
constexpr int reuse_station_rate = 500;

// Chronology: the whole log spans two days from 21:00 on 12/20, whatever its length.
constexpr int contest_minutes = 48 * 60;
constexpr int start_minute = 21 * 60;
constexpr int start_day = 20;
constexpr int month = 12;

// splitmix64: the same stream from every standard library, unlike <random> distributions.
struct rng {
  std::uint64_t state;
};

std::uint64_t next(rng& r) {
  std::uint64_t z = (r.state += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

// Modulo bias is far below anything the logs are used to measure.
int below(rng& r, int n) { return static_cast<int>(next(r) % static_cast<std::uint64_t>(n)); }

bool chance(rng& r, int per_mille) { return below(r, 1000) < per_mille; }

char letter(rng& r) { return static_cast<char>('A' + below(r, 26)); }

struct station {
  std::string call;
  std::string exchange;  // what the station sends after the report, e.g. "110M"
};

struct qso {
  int station;
  int mode;
};

struct built_log {
  std::vector<station> stations;
  std::vector<std::vector<qso>> bands;
  std::vector<int> line_bands;  // band index of every QSO line, in log order
};

class station_pool {
 public:
  explicit station_pool(rng& r) : r_(r) {}

  int fresh_station() {
    std::string call;
    if (chance(r_, portable_rate)) {
      call = portable_call();
    } else {
      do {
        call = home_call();
      } while (!calls_.insert(call).second);
      home_stations_.push_back(static_cast<int>(stations_.size()));
    }
    stations_.push_back({std::move(call), exchange()});
    return static_cast<int>(stations_.size()) - 1;
  }

  int size() const { return static_cast<int>(stations_.size()); }
  std::vector<station> release() { return std::move(stations_); }

 private:
  // Q prefixes belong to no country, so no real station is named.
  std::string home_call() {
    std::string call{'Q', letter(r_), static_cast<char>('0' + below(r_, 10))};
    const int roll = below(r_, 100);
    const int suffix_length = roll < 5 ? 1 : roll < 30 ? 2 : 3;
    for (int i = 0; i < suffix_length; ++i) call += letter(r_);
    return call;
  }

  // Half of the portables belong to a station also heard from home, so a sheet holds both
  // keys of one licence.
  std::string portable_call() {
    for (;;) {
      std::string base;
      if (!home_stations_.empty() && chance(r_, 500)) {
        const int pick = home_stations_[below(r_, static_cast<int>(home_stations_.size()))];
        base = stations_[pick].call;
      } else {
        base = home_call();
        if (calls_.contains(base)) continue;
      }
      const int roll = below(r_, 10);
      const std::string suffix = roll < 7   ? std::string{'/', static_cast<char>('0' + roll)}
                                 : roll < 9 ? std::string{"/P"}
                                            : std::string{"/M"};
      std::string call = base + suffix;
      if (calls_.insert(call).second) return call;
    }
  }

  std::string exchange() {
    static constexpr std::string_view powers = "PLMH";
    return std::to_string(10 + below(r_, 1500)) + powers[below(r_, 4)];
  }

  rng& r_;
  std::vector<station> stations_;
  std::vector<int> home_stations_;
  std::unordered_set<std::string> calls_;
};

const mode_weights& weights_for(log_type type, int band) {
  if (type == log_type::ccc) return ccc_weights;
  return band < first_vhf_band ? hf_weights : vhf_weights;
}

int pick_mode(rng& r, const mode_weights& weights) {
  int roll = below(r, 1000);
  for (int mode = 0; mode < static_cast<int>(weights.size()); ++mode) {
    if (roll < weights[mode]) return mode;
    roll -= weights[mode];
  }
  return cw;
}

int other_mode(rng& r, const mode_weights& weights, int first) {
  for (;;) {
    const int mode = pick_mode(r, weights);
    if (mode != first) return mode;
  }
}

void check(const log_spec& shape) {
  if (shape.type != log_type::zlog && shape.type != log_type::ccc) {
    throw std::invalid_argument("unknown log type");
  }
  if (shape.lines_per_band < 0 || shape.lines_per_band > max_lines_per_band) {
    throw std::invalid_argument("lines per band must be 0 .. 10000");
  }
  if (shape.bands < 1 || shape.bands > max_bands(shape.type)) {
    throw std::invalid_argument("too many or too few bands for this log type");
  }
}

std::vector<qso> fill_band(rng& r, station_pool& pool, const log_spec& shape, int band) {
  const mode_weights& weights = weights_for(shape.type, band);
  std::vector<qso> lines;
  std::vector<qso> distinct;     // every (station, mode) worked here once: repeat candidates
  std::vector<qso> single_mode;  // stations worked here in one mode only
  std::unordered_set<int> worked;
  lines.reserve(static_cast<std::size_t>(shape.lines_per_band));

  for (int i = 0; i < shape.lines_per_band; ++i) {
    const int roll = below(r, 1000);
    if (roll < repeat_rate && !distinct.empty()) {
      lines.push_back(distinct[below(r, static_cast<int>(distinct.size()))]);
      continue;
    }
    if (shape.type == log_type::zlog && roll < repeat_rate + second_mode_rate &&
        !single_mode.empty()) {
      const int pick = below(r, static_cast<int>(single_mode.size()));
      const qso first = single_mode[pick];
      single_mode[pick] = single_mode.back();
      single_mode.pop_back();
      const qso second{first.station, other_mode(r, weights, first.mode)};
      lines.push_back(second);
      distinct.push_back(second);
      continue;
    }
    int st = -1;
    if (pool.size() > 0 && chance(r, reuse_station_rate)) {
      // A few tries keep this cheap once most known stations are already in this band.
      for (int attempt = 0; attempt < 4 && st < 0; ++attempt) {
        const int pick = below(r, pool.size());
        if (!worked.contains(pick)) st = pick;
      }
    }
    if (st < 0) st = pool.fresh_station();
    worked.insert(st);
    const qso first{st, pick_mode(r, weights)};
    lines.push_back(first);
    distinct.push_back(first);
    single_mode.push_back(first);
  }
  return lines;
}

// Operators stay on a band for a run of QSOs, then move: the bands interleave in the log
// while each band keeps its own order.
std::vector<int> interleave(rng& r, const std::vector<std::vector<qso>>& bands) {
  std::vector<int> active;
  std::vector<std::size_t> left;
  std::size_t total = 0;
  for (std::size_t b = 0; b < bands.size(); ++b) {
    left.push_back(bands[b].size());
    total += bands[b].size();
    if (!bands[b].empty()) active.push_back(static_cast<int>(b));
  }
  std::vector<int> order;
  order.reserve(total);
  while (!active.empty()) {
    const int slot = below(r, static_cast<int>(active.size()));
    const int band = active[slot];
    for (int run = 1 + below(r, 30); run > 0 && left[band] > 0; --run) {
      order.push_back(band);
      --left[band];
    }
    if (left[band] == 0) {
      active[slot] = active.back();
      active.pop_back();
    }
  }
  return order;
}

built_log build(const log_spec& shape) {
  check(shape);
  rng r{shape.seed};
  station_pool pool(r);
  built_log log;
  for (int band = 0; band < shape.bands; ++band) {
    log.bands.push_back(fill_band(r, pool, shape, band));
  }
  log.line_bands = interleave(r, log.bands);
  log.stations = pool.release();
  return log;
}

void put(std::string& line, std::size_t column, std::string_view text) {
  if (line.size() < column + text.size()) line.resize(column + text.size(), ' ');
  line.replace(column, text.size(), text);
}

void put_right(std::string& line, std::size_t last_column, std::string_view text) {
  put(line, last_column + 1 - text.size(), text);
}

std::string two_digits(int value) {
  return std::string{static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
}

struct clock_time {
  std::string month_text;
  std::string day_text;
  std::string hhmm;
};

clock_time time_of_line(std::size_t line, std::size_t total) {
  const auto minute = static_cast<int>(line * contest_minutes / (total == 0 ? 1 : total));
  const int since_midnight = start_minute + minute;
  const int day = start_day + since_midnight / (24 * 60);
  const int of_day = since_midnight % (24 * 60);
  return {two_digits(month), two_digits(day), two_digits(of_day / 60) + two_digits(of_day % 60)};
}

std::string report_for(int mode) { return mode == cw || mode == rtty ? "599" : "59"; }

// Column layout as zLog writes it: the MHz field ends in column 61, the mode starts in 64.
std::string zlog_line(const station& st, int mode, int band, const clock_time& when, bool memo) {
  const std::string report = report_for(mode);
  std::string line;
  put(line, 0, when.month_text);
  put(line, 3, when.day_text);
  put(line, 6, when.hhmm);
  put(line, 12, st.call);
  put(line, 26, report + "100H");
  put(line, 39, report + st.exchange);
  put(line, 50, st.exchange);
  put_right(line, 61, zlog_bands[band]);
  put(line, 64, mode_names[mode]);
  put(line, 69, "1");
  if (memo) put(line, 71, "QSB");
  return line;
}

// The metre band ends in column 14 and the call is the fifth token.
std::string ccc_line(const station& st, int mode, int band, const clock_time& when) {
  const std::string report = report_for(mode);
  std::string line = when.month_text + when.day_text + ' ' + when.hhmm;
  put_right(line, 14, ccc_bands[band]);
  line += ' ';
  line += mode_names[mode];
  line += ' ' + st.call + ' ' + report + " 100 " + report + ' ' + st.exchange;
  return line;
}

}  // namespace

int max_bands(log_type type) {
  return type == log_type::ccc ? static_cast<int>(ccc_bands.size())
                               : static_cast<int>(zlog_bands.size());
}

std::string_view band_label(log_type type, int band_index) {
  if (band_index < 0 || band_index >= max_bands(type)) {
    throw std::invalid_argument("band index out of range");
  }
  return type == log_type::ccc ? ccc_bands[band_index] : zlog_bands[band_index];
}

std::string generate_log(const log_spec& shape) {
  const built_log log = build(shape);
  // Memos use their own stream so that adding or dropping one never shifts the QSOs.
  rng memo_rng{shape.seed ^ 0x6D656D6FULL};
  std::string text;
  text.reserve(log.line_bands.size() * 80 + 100);
  text += shape.type == log_type::ccc
              ? "CCC contest log  QZ1ZZZ  single operator all bands\r\n"
              : "mon day time  callsign      sent         rcvd      multi   MHz  mode pts memo\r\n";
  std::vector<std::size_t> next_in_band(log.bands.size(), 0);
  for (std::size_t i = 0; i < log.line_bands.size(); ++i) {
    const int band = log.line_bands[i];
    const qso& q = log.bands[band][next_in_band[band]++];
    const station& st = log.stations[q.station];
    const clock_time when = time_of_line(i, log.line_bands.size());
    text += shape.type == log_type::ccc ? ccc_line(st, q.mode, band, when)
                                        : zlog_line(st, q.mode, band, when, chance(memo_rng, 30));
    text += "\r\n";
  }
  return text;
}

std::vector<std::vector<band_qso>> generated_qsos(const log_spec& shape) {
  const built_log log = build(shape);
  std::vector<std::vector<band_qso>> result(log.bands.size());
  for (std::size_t b = 0; b < log.bands.size(); ++b) {
    result[b].reserve(log.bands[b].size());
    for (const qso& q : log.bands[b]) {
      result[b].push_back({log.stations[q.station].call, mode_names[q.mode][0]});
    }
  }
  return result;
}

}  // namespace bench
