#pragma once

// Contests with known truth: stations, the QSOs they truly made, then the
// logs they sent with faults put in at known places. What each QSO of each
// log must be found as is written down beside it.

#include <cstdint>
#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "check/check_reading.h"
#include "check/verdicts.h"
#include "log/timed_qsos.h"
#include "support/checked_qsos.h"

struct expected_qso {
  verdict what;
  std::string meant;  // for busted: the own call of the log the call meant
};

struct generated_contest {
  std::vector<checked_log> logs;
  std::vector<std::vector<expected_qso>> expected;  // per log, per QSO
  std::vector<int> offset;                          // per log, minutes to add to its clock
  std::int64_t faults = 0;
};

struct contest_shape {
  int stations = 30;
  int silent = 4;  // stations that send no log
  int qsos = 800;
  int window = 5;
  unsigned seed = 1;
  // Logs that keep Japan time, nine hours ahead of UTC, from the first on;
  // every other log states UTC, as Cabrillo and ADIF do.
  int japan_time = 0;
};

namespace contest_detail {

inline std::string call_of(std::mt19937& random) {
  const char* const prefixes[] = {"JA", "JH", "JR", "JE", "7K", "K", "W", "DL"};
  std::string call = prefixes[random() % 8];
  call.push_back(static_cast<char>('0' + random() % 10));
  for (int i = 0; i < 3; ++i) call.push_back(static_cast<char>('A' + random() % 26));
  return call;
}

// Far from every call in `calls`: no one edit from any of them.
inline bool far_from(const std::string& call, const std::vector<std::string>& calls) {
  for (const std::string& c : calls)
    if (c == call || one_edit_apart(c, call)) return false;
  return true;
}

inline std::string one_edit_from(const std::string& call, std::mt19937& random) {
  std::string out = call;
  const std::size_t at = 1 + random() % (call.size() - 1);
  switch (random() % 3) {
    case 0:
      out[at] = out[at] == 'Z' ? 'Y' : static_cast<char>(out[at] >= 'A' ? out[at] + 1 : 'Q');
      break;
    case 1:
      out.insert(at, 1, 'X');
      break;
    default:
      out.erase(at, 1);
  }
  return out;
}

struct true_qso {
  int a, b, band;
  std::int64_t minute;
};

struct log_line {
  std::string call;
  int band;
  std::int64_t minute;
  expected_qso expected;
};

inline void add_line(checked_log& log, const log_line& l, std::int64_t& place) {
  const civil_minute c = date_of_minutes(l.minute);
  char date[32], time[32];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", c.year, c.month, c.day);
  std::snprintf(time, sizeof time, "%02d%02d", c.minute / 60, c.minute % 60);
  ++place;
  test_support::add_timed(log.qsos, l.band, l.call, "CW", date, time, place);
}

}  // namespace contest_detail

inline generated_contest generate_contest(const contest_shape& shape) {
  using namespace contest_detail;
  std::mt19937 random(shape.seed);
  std::vector<std::string> calls;
  while (static_cast<int>(calls.size()) < shape.stations) {
    const std::string c = call_of(random);
    if (far_from(c, calls)) calls.push_back(c);
  }
  const int logging = shape.stations - shape.silent;  // stations 0 .. logging-1 send logs
  // Each QSO in a time of its own, far from any other: nothing but the
  // faults can make two QSOs look alike.
  const std::int64_t start = minutes_since_1970(2026, 6, 4, 0);
  const std::int64_t step = 2 * shape.window + 7;
  std::vector<true_qso> truth;
  std::set<std::tuple<int, int, int>> made;
  for (int k = 0; static_cast<int>(truth.size()) < shape.qsos && k < shape.qsos * 20; ++k) {
    const int a = static_cast<int>(random() % static_cast<unsigned>(logging));
    const int b = static_cast<int>(random() % static_cast<unsigned>(shape.stations));
    const int band = static_cast<int>(random() % 6);
    if (a == b || !made.insert({std::min(a, b), std::max(a, b), band}).second) continue;
    truth.push_back({a, b, band, start + static_cast<std::int64_t>(truth.size()) * step});
  }
  // How many logs truly worked each silent station.
  std::vector<std::set<int>> worked_by(static_cast<std::size_t>(shape.stations));
  for (const true_qso& q : truth) {
    worked_by[static_cast<std::size_t>(q.b)].insert(q.a);
    if (q.b < logging) worked_by[static_cast<std::size_t>(q.a)].insert(q.b);
  }
  generated_contest out;
  std::vector<std::vector<log_line>> lines(static_cast<std::size_t>(logging));
  // The minutes each log's clock is ahead of UTC.
  std::vector<int> ahead(static_cast<std::size_t>(logging), 0);
  for (int s = 0; s < shape.japan_time && s < logging; ++s)
    ahead[static_cast<std::size_t>(s)] = 540;
  // The last logging station keeps its clock in another zone, the one
  // before it a few minutes fast.
  const int skewed = logging - 1;
  const int fast = logging - 2;
  ahead[static_cast<std::size_t>(skewed)] = 9 * 60;
  ahead[static_cast<std::size_t>(fast)] += 8;
  for (const int a : ahead) out.offset.push_back(-a);
  const auto silent_verdict = [&](int station) {
    return worked_by[static_cast<std::size_t>(station)].size() >= 2 ? verdict::unchecked
                                                                    : verdict::unique;
  };
  for (const true_qso& q : truth) {
    const bool both = q.b < logging;
    log_line side_a{calls[static_cast<std::size_t>(q.b)], q.band, q.minute, {verdict::matched, {}}};
    log_line side_b{calls[static_cast<std::size_t>(q.a)], q.band, q.minute, {verdict::matched, {}}};
    if (!both) side_a.expected.what = silent_verdict(q.b);
    const bool clock_told = q.a == skewed || q.b == skewed || q.a == fast || q.b == fast;
    const int fault = clock_told ? 9 : static_cast<int>(random() % 12);
    bool keep_a = true, keep_b = both;
    if (both && fault == 0) {
      // A missing QSO: the other side is not in this log.
      keep_a = false;
      side_b.expected.what = verdict::not_in_log;
      ++out.faults;
    } else if (both && fault == 1) {
      const std::string busted = one_edit_from(side_a.call, random);
      std::vector<std::string> others;
      for (const std::string& c : calls)
        if (c != side_a.call) others.push_back(c);
      if (far_from(busted, others) && busted.size() >= 3) {
        side_a.call = busted;
        side_a.expected = {verdict::busted, calls[static_cast<std::size_t>(q.b)]};
        ++out.faults;
      }
    } else if (both && fault >= 10) {
      // A portable designator put on where the station sent none.
      const char* const designators[] = {"/1", "/P", "/QRP"};
      side_a.call = fault == 11 ? "KH6/" + side_a.call : side_a.call + designators[random() % 3];
      side_a.expected = {verdict::busted, calls[static_cast<std::size_t>(q.b)]};
      ++out.faults;
    } else if (both && fault == 2) {
      // A band the two have no other QSO on, or it would be a dupe there.
      const std::tuple<int, int, int> other{std::min(q.a, q.b), std::max(q.a, q.b),
                                            (q.band + 1) % 6};
      if (made.insert(other).second) {
        side_a.band = std::get<2>(other);
        side_a.expected.what = verdict::wrong_band;
        side_b.expected.what = verdict::wrong_band;
        ++out.faults;
      }
    } else if (both && fault == 3) {
      // A call no one else worked and no log is of.
      std::string unique;
      do unique = call_of(random);
      while (!far_from(unique, calls));
      calls.push_back(unique);
      side_a.call = unique;
      side_a.expected.what = verdict::unique;
      side_b.expected.what = verdict::not_in_log;
      ++out.faults;
    }
    if (keep_a) lines[static_cast<std::size_t>(q.a)].push_back(side_a);
    if (keep_b) lines[static_cast<std::size_t>(q.b)].push_back(side_b);
    // A dupe: the same QSO logged again a little later, in the log after it
    // or, out of time order, before it.
    if (keep_a && fault == 4 && side_a.expected.what == verdict::matched) {
      log_line again = side_a;
      again.minute += 2;
      again.expected.what = verdict::dupe;
      std::vector<log_line>& log = lines[static_cast<std::size_t>(q.a)];
      log.insert(random() % 2 == 0 ? log.end() : log.end() - 1, again);
      ++out.faults;
    }
  }
  for (int s = 0; s < logging; ++s) {
    checked_log log;
    log.name = calls[static_cast<std::size_t>(s)] + ".LOG";
    log.own_call = calls[static_cast<std::size_t>(s)];
    log.checked = true;
    log.keeps_utc = s >= shape.japan_time && s != skewed && s != fast;
    std::int64_t place = 0;
    std::vector<expected_qso> expected;
    for (log_line l : lines[static_cast<std::size_t>(s)]) {
      l.minute += ahead[static_cast<std::size_t>(s)];
      add_line(log, l, place);
      expected.push_back(l.expected);
    }
    out.logs.push_back(std::move(log));
    out.expected.push_back(std::move(expected));
  }
  return out;
}
