#include "check/verdicts.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <numeric>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>

#include "base/band_table.h"
#include "base/failure.h"
#include "log/qso_fields.h"
#include "platform/cpu.h"

namespace {

constexpr std::uint32_t NONE = std::numeric_limits<std::uint32_t>::max();
// Clock offsets looked for: a log kept in any zone's time, first to the
// hour, then to the minute within that hour.
constexpr int MOST_HOURS = 23;
// Fewer QSOs than this agreeing on an offset tell none.
constexpr int LEAST_VOTES = 2;
// The furthest apart two QSOs may stand and still vote for an offset: the
// most hours and the half hour that rounds to them. Every difference votes
// for the hour it rounds to, so a clock minutes off votes for its hour.
constexpr std::int64_t VOTE_REACH = MOST_HOURS * 60 + 29;
// QSOs within reach of one QSO up to this many are tallied one by one; more
// are counted hour by hour, as a pair of calls worked over and over would
// otherwise cost its count squared.
constexpr std::ptrdiff_t FEW_IN_REACH = 64;
// How many look-ups ahead the memory of one is asked for.
constexpr std::uint32_t AHEAD = 8;

// Every text of one kind once: calls, modes.
struct interned {
  std::unordered_map<std::string_view, std::uint32_t> ids;
  std::vector<std::string_view> texts;
  std::uint32_t id_of(std::string_view text) {
    const auto [at, fresh] = ids.try_emplace(text, static_cast<std::uint32_t>(texts.size()));
    if (fresh) texts.push_back(text);
    return at->second;
  }
};

// The modes the exports write alike under other names, as one word.
std::string_view mode_compared(std::string_view mode) {
  if (mode == "PH" || mode == "USB" || mode == "LSB") return "SSB";
  if (mode == "RY") return "RTTY";
  return mode;
}

// All QSOs of the checked logs, numbered across them.
struct all_qsos {
  std::vector<std::uint32_t> log, call;
  std::vector<std::uint32_t> mode;  // with m only
  std::vector<std::int8_t> band;
  std::vector<std::int64_t> time;        // as read, before the offset
  std::vector<std::uint32_t> own;        // of each log; NONE for one not checked
  std::vector<std::uint32_t> owner;      // of each call: the log whose own call it is, or NONE
  std::vector<std::uint32_t> worked_by;  // of each call: how many logs worked it
  interned calls;
};

std::uint64_t mixed(std::uint64_t k) {
  k ^= k >> 33;
  k *= 0xff51afd7ed558ccdULL;
  k ^= k >> 33;
  k *= 0xc4ceb9fe1a85ec53ULL;
  return k ^ (k >> 33);
}

// QSOs looked for together: those the log of `holder` made with `worked` on
// `band`, and in `mode` where an index tells modes apart (else 0).
struct group_key {
  std::uint32_t holder, worked, mode;
  std::int8_t band;
  bool operator==(const group_key&) const = default;
};

std::uint64_t hash_of(const group_key& k) {
  return mixed((std::uint64_t{k.holder} << 32 | k.worked) ^
               mixed(std::uint64_t{k.mode} << 8 | static_cast<std::uint8_t>(k.band)));
}

// The timed QSOs in their groups, each group in order of time (of one log
// after another, should two logs share an own call): the QSO nearest a time is
// found by a binary search, and paired ones are stepped over by links that
// skip them, shortened as they are followed. So a pair of calls worked over
// and over costs no more a QSO than a pair worked once.
struct time_index {
  bool by_mode = false;
  // Of each place, group after group: its QSO, the QSO's log, and its time,
  // as read until `settle` and with its log's offset after. The searches read
  // them where they stand, side by side, not QSO by QSO across the contest.
  struct placed {
    std::int64_t time;
    std::uint32_t qso, log;
  };
  std::vector<placed> places;
  std::vector<std::uint32_t> at;     // of each QSO: its place in `places`; NONE untimed
  std::vector<std::uint32_t> group;  // of each QSO; NONE untimed
  std::vector<std::uint32_t> start;  // of each group in `places`, then the end
  std::vector<std::uint32_t> slots;  // the groups by their key's hash; NONE empty
  // Of each group: a slot's group is told by it at one look, not through
  // the QSOs of the contest.
  std::vector<group_key> keys;
  // Of each log, the groups first met among its QSOs, from and to: all its
  // groups, and only its, where no other log has its own call.
  std::vector<std::uint32_t> groups_of_log;
  std::uint64_t mask = 0;
  // From a place to the first unpaired one at or after it; `behind[p + 1]`
  // to the last unpaired one at or before p, plus one (0: none).
  std::vector<std::uint32_t> ahead, behind;

  group_key key_of(const all_qsos& a, std::uint32_t g) const {
    return {a.own[a.log[g]], a.call[g], by_mode ? a.mode[g] : 0, a.band[g]};
  }
  // The slot of `k`: its group's, or the empty one it would take.
  std::uint64_t slot_of(const group_key& k) const {
    std::uint64_t s = hash_of(k) & mask;
    while (slots[s] != NONE && !(keys[slots[s]] == k)) s = (s + 1) & mask;
    return s;
  }
  std::uint32_t group_of(const group_key& k) const { return slots[slot_of(k)]; }
  // Ask for what group_of(k) and a search of group `gr` will read, a few
  // look-ups ahead: each of those stands anywhere in the contest's index. The
  // slot first, then, once it is at hand, the key it names.
  void fetch_slot(const group_key& k) const { prefetch(&slots[hash_of(k) & mask]); }
  void fetch_key(const group_key& k) const {
    const std::uint32_t gr = slots[hash_of(k) & mask];
    if (gr != NONE) prefetch(&keys[gr]);
  }
  void fetch_start(std::uint32_t gr) const { prefetch(&start[gr]); }
  void fetch_places(std::uint32_t gr) const { prefetch(&places[start[gr]]); }

  // In groups by counting, each group by its log and time as read.
  void build(const all_qsos& a, bool with_mode) {
    by_mode = with_mode;
    const std::size_t total = a.call.size();
    std::size_t size = 16;
    while (size < total * 2) size *= 2;
    mask = size - 1;
    slots.assign(size, NONE);
    group.assign(total, NONE);
    keys.clear();
    start.clear();
    groups_of_log.assign(a.own.size() + 1, 0);
    std::size_t next_log = 0;
    const auto met_by = [&](std::size_t log) {
      while (next_log <= log) groups_of_log[next_log++] = static_cast<std::uint32_t>(start.size());
    };
    for (std::uint32_t g = 0; g < total; ++g) {
      if (g + 2 * AHEAD < total) fetch_slot(key_of(a, g + 2 * AHEAD));
      if (g + AHEAD < total) fetch_key(key_of(a, g + AHEAD));
      met_by(a.log[g]);
      if (a.time[g] == NO_TIME) continue;
      const group_key k = key_of(a, g);
      const std::uint64_t s = slot_of(k);
      if (slots[s] == NONE) {
        slots[s] = static_cast<std::uint32_t>(keys.size());
        keys.push_back(k);
        start.push_back(0);
      }
      group[g] = slots[s];
      ++start[slots[s]];
    }
    met_by(a.own.size());
    // Grown by doubling as groups were met: the room left over goes back.
    keys.shrink_to_fit();
    // Counts become starts.
    std::uint32_t sum = 0;
    for (std::uint32_t& n : start) sum += std::exchange(n, sum);
    start.push_back(sum);
    start.shrink_to_fit();
    std::vector<std::uint32_t> cursor(start.begin(), start.end() - 1);
    places.assign(sum, {});
    for (std::uint32_t g = 0; g < total; ++g)
      if (group[g] != NONE) places[cursor[group[g]]++] = {a.time[g], g, a.log[g]};
    cursor = {};
    const auto before = [](const placed& x, const placed& y) {
      if (x.log != y.log) return x.log < y.log;
      return x.time != y.time ? x.time < y.time : x.qso < y.qso;
    };
    for (std::size_t gr = 0; gr + 1 < start.size(); ++gr)
      if (start[gr + 1] - start[gr] > 1)
        std::sort(places.begin() + start[gr], places.begin() + start[gr + 1], before);
    at.assign(total, NONE);
    for (std::uint32_t p = 0; p < places.size(); ++p) at[places[p].qso] = p;
  }

  // Ready for pairing, the clock offsets found (`offset`, of each log): a
  // group of two logs in order of time with their offsets, every QSO unpaired.
  void settle(const std::vector<int>& offset) {
    for (placed& p : places) p.time += offset[p.log];
    const auto earlier = [](const placed& x, const placed& y) {
      return x.time != y.time ? x.time < y.time : x.qso < y.qso;
    };
    for (std::size_t gr = 0; gr + 1 < start.size(); ++gr) {
      const auto from = places.begin() + start[gr];
      const auto to = places.begin() + start[gr + 1];
      if (std::is_sorted(from, to, earlier)) continue;
      std::sort(from, to, earlier);
      for (auto p = from; p != to; ++p) at[p->qso] = static_cast<std::uint32_t>(p - places.begin());
    }
    ahead.resize(places.size() + 1);
    std::iota(ahead.begin(), ahead.end(), std::uint32_t{0});
    behind = ahead;
  }

  std::uint32_t unpaired_from(std::uint32_t p) {
    while (ahead[p] != p) p = ahead[p] = ahead[ahead[p]];
    return p;
  }
  // NONE when every place before `p` is paired.
  std::uint32_t unpaired_before(std::uint32_t p) {
    while (behind[p] != p) p = behind[p] = behind[behind[p]];
    return p == 0 ? NONE : p - 1;
  }
  void take_out(std::uint32_t g) {
    const std::uint32_t p = at[g];
    if (p == NONE) return;
    ahead[p] = p + 1;
    behind[p + 1] = p;
  }
};

int most_common_year(const std::vector<checked_log>& logs) {
  std::unordered_map<int, std::int64_t> count;
  for (const checked_log& l : logs)
    if (l.checked)
      for (const timed_qso& q : l.qsos.qsos)
        if (q.year != 0) ++count[q.year];
  int best = 0;
  std::int64_t most = 0;
  for (const auto& [year, n] : count)
    if (n > most || (n == most && year < best)) best = year, most = n;
  return best;
}

// Modes are gathered only where they count: with m.
void gather(const std::vector<checked_log>& logs, bool by_mode, all_qsos& a, check_verdicts& out) {
  const int contest_year = most_common_year(logs);
  interned modes;
  a.own.assign(logs.size(), NONE);
  for (std::size_t l = 0; l < logs.size(); ++l)
    if (logs[l].checked) a.own[l] = a.calls.id_of(logs[l].own_call);
  // Sized once: grown by doubling, the contest's columns would take up to
  // twice their room, and more while each moves.
  std::size_t total = 0;
  for (const checked_log& l : logs)
    if (l.checked) total += l.qsos.qsos.size();
  a.log.reserve(total);
  a.call.reserve(total);
  if (by_mode) a.mode.reserve(total);
  a.band.reserve(total);
  a.time.reserve(total);
  out.first.reserve(logs.size() + 1);
  std::vector<std::uint32_t> last_log;
  std::uint64_t number = 0;
  for (std::size_t l = 0; l < logs.size(); ++l) {
    out.first.push_back(number);
    if (!logs[l].checked) continue;
    const timed_qsos& qsos = logs[l].qsos;
    std::vector<std::uint32_t> mode_ids;
    if (by_mode)
      for (const std::string& m : qsos.modes) mode_ids.push_back(modes.id_of(mode_compared(m)));
    for (const timed_qso& q : qsos.qsos) {
      assert(!q.order_open && "the log's date order is settled as it is read");
      const std::uint32_t call = a.calls.id_of(qsos.call_of(q));
      if (call >= last_log.size()) last_log.resize(call + 1, NONE), a.worked_by.resize(call + 1, 0);
      if (last_log[call] != l) last_log[call] = static_cast<std::uint32_t>(l), ++a.worked_by[call];
      a.log.push_back(static_cast<std::uint32_t>(l));
      a.call.push_back(call);
      if (by_mode) a.mode.push_back(mode_ids[q.mode]);
      a.band.push_back(q.band);
      // A log without years is of the contest's year, else of its file's.
      const int year = q.year != 0         ? q.year
                       : contest_year != 0 ? contest_year
                                           : logs[l].changed_year;
      a.time.push_back(
          q.month == 0 || year == 0 ? NO_TIME : minutes_since_1970(year, q.month, q.day, q.minute));
      ++number;
    }
  }
  out.first.push_back(number);
  // A QSO is numbered by 32 bits, NONE kept apart.
  if (number >= NONE)
    fail_with("tarvik: the logs hold " + std::to_string(number) + " QSOs, more than the " +
              std::to_string(NONE - 1) + " one check can number\n");
  a.worked_by.resize(a.calls.texts.size(), 0);
  a.owner.assign(a.calls.texts.size(), NONE);
  for (std::size_t l = 0; l < logs.size(); ++l)
    if (a.own[l] != NONE) a.owner[a.own[l]] = static_cast<std::uint32_t>(l);
}

std::int64_t distance(std::int64_t a, std::int64_t b) { return a > b ? a - b : b - a; }

using votes_by_hour = std::array<std::int64_t, 2 * MOST_HOURS + 1>;

// The differences in minutes, from and to, that vote for `h` hours: those
// that round to h hours (a half hour away from 0).
std::pair<std::int64_t, std::int64_t> rounded_to(int h) {
  return {60 * h - (h > 0 ? 30 : 29), 60 * h + (h < 0 ? 30 : 29)};
}

// What the QSOs of one log tell of its clock: the minutes to add to it, and
// whether enough of them meet the other logs' QSOs there to say so.
struct clock_found {
  int offset = 0;
  bool told = false;
};

struct checking {
  const all_qsos& a;
  const check_settings& settings;
  std::vector<int> offset;  // of each log, in minutes
  std::vector<std::uint64_t> partner;
  std::vector<verdict> result;
  time_index by_band;  // every mode together
  time_index by_mode;  // with m only: modes apart
  // Of each group of `by_band`, the group of the other side's QSOs, once
  // looked up: UNKNOWN before.
  std::vector<std::uint32_t> across;
  static constexpr std::uint32_t UNKNOWN = NONE - 1;
  // Where a QSO's counterpart is looked for: on its band, and with m in its mode.
  time_index& exact() { return settings.by_mode ? by_mode : by_band; }
  // The group of `exact` where the worked station keeps its side of `g`.
  std::uint32_t other_side(std::uint32_t g) {
    if (settings.by_mode) return logged_by(a.call[g], g);
    std::uint32_t& there = across[by_band.group[g]];
    if (there == UNKNOWN) there = logged_by(a.call[g], g);
    return there;
  }
  // The group of `exact` where the log of `holder` keeps its side of `g`.
  std::uint32_t logged_by(std::uint32_t holder, std::uint32_t g) {
    return exact().group_of({holder, a.own[a.log[g]], settings.by_mode ? a.mode[g] : 0, a.band[g]});
  }

  std::int64_t time_of(std::uint32_t g) const {
    return a.time[g] == NO_TIME ? NO_TIME : a.time[g] + offset[a.log[g]];
  }
  bool paired(std::uint32_t g) const { return partner[g] != NO_QSO; }
  void pair(std::uint32_t q, std::uint32_t r) {
    partner[q] = r;
    partner[r] = q;
    for (const std::uint32_t g : {q, r}) {
      by_band.take_out(g);
      if (settings.by_mode) by_mode.take_out(g);
    }
  }

  // The votes for each offset of one log's QSOs with one call on one band
  // (the places `mine`, in order of time as read), from the QSOs of group
  // `gr`: each QSO there for the hour its difference from one here rounds to.
  void vote(std::pair<std::uint32_t, std::uint32_t> mine, std::uint32_t gr,
            votes_by_hour& votes) const {
    using placed = time_index::placed;
    const time_index& x = by_band;
    const placed* from = x.places.data() + x.start[gr];
    const placed* const end = x.places.data() + x.start[gr + 1];
    const placed* const here = x.places.data() + mine.first;
    const placed* const here_end = x.places.data() + mine.second;
    const auto here_size = static_cast<std::uint64_t>(mine.second - mine.first);
    while (from != end) {
      // One log's QSOs, in order of their time as read.
      const std::uint32_t log = from->log;
      const placed* const to =
          std::partition_point(from, end, [&](const placed& r) { return r.log == log; });
      const std::int64_t there = offset[log];
      const auto before = [&](const placed* lo, const placed* hi, std::int64_t minute) {
        return std::partition_point(lo, hi,
                                    [&](const placed& r) { return r.time + there < minute; });
      };
      const placed* const lo = before(from, to, here->time - VOTE_REACH);
      const placed* const hi = before(lo, to, (here_end - 1)->time + VOTE_REACH + 1);
      const auto n = static_cast<std::uint64_t>(hi - lo);
      // Both sides walked once an hour's edge, or each QSO here searched for.
      if (here_size + n < here_size * std::bit_width(n)) {
        for (int h = -MOST_HOURS; h <= MOST_HOURS; ++h) {
          const auto [low, high] = rounded_to(h);
          // The QSOs there below each one here moved by `edge`, all counted.
          const auto below = [&](std::int64_t edge) {
            std::int64_t sum = 0;
            const placed* r = lo;
            for (const placed* g = here; g != here_end; ++g) {
              while (r != hi && r->time + there < g->time + edge) ++r;
              sum += r - lo;
            }
            return sum;
          };
          votes[h + MOST_HOURS] += below(high + 1) - below(low);
        }
      } else {
        for (const placed* g = here; g != here_end; ++g) {
          const std::int64_t t = g->time;
          const placed* const near = before(lo, hi, t - VOTE_REACH);
          const placed* const far = before(near, hi, t + VOTE_REACH + 1);
          if (far - near <= FEW_IN_REACH) {
            for (const placed* r = near; r != far; ++r) {
              const std::int64_t diff = r->time + there - t;
              const std::int64_t hours = (diff >= 0 ? diff + 30 : diff - 30) / 60;
              if (hours >= -MOST_HOURS && hours <= MOST_HOURS) ++votes[hours + MOST_HOURS];
            }
            continue;
          }
          for (int h = -MOST_HOURS; h <= MOST_HOURS; ++h) {
            const auto [low, high] = rounded_to(h);
            votes[h + MOST_HOURS] += before(near, far, t + high + 1) - before(near, far, t + low);
          }
        }
      }
      from = to;
    }
  }

  // Of the QSOs of group `gr` as their logs' offsets stand, the difference
  // from `t` of the one nearest `t + shift`; NO_TIME for none.
  std::int64_t nearest_difference(std::uint32_t gr, std::int64_t t, std::int64_t shift) const {
    using placed = time_index::placed;
    const time_index& x = by_band;
    const placed* const end = x.places.data() + x.start[gr + 1];
    std::int64_t best = NO_TIME;
    for (const placed* from = x.places.data() + x.start[gr]; from != end;) {
      // One log's QSOs, in order of their time as read.
      const std::uint32_t log = from->log;
      const placed* const to =
          std::partition_point(from, end, [&](const placed& r) { return r.log == log; });
      const std::int64_t there = offset[log];
      const placed* const p = std::partition_point(
          from, to, [&](const placed& r) { return r.time + there - t < shift; });
      for (const placed* q : {p, p - 1}) {
        if (q < from || q == to) continue;
        const std::int64_t d = q->time + there - t;
        if (best == NO_TIME || distance(d, shift) < distance(best, shift)) best = d;
      }
      from = to;
    }
    return best;
  }

  // The minutes to add to the log's clock that match most of its QSOs with
  // the other logs as their offsets now stand: the hour most differences
  // round to, then within it the median of the differences, where that
  // matches more QSOs than the whole hour; 0 where neither matches two QSOs,
  // or more than the clock as it stands. Each QSO is searched for a bounded
  // number of times.
  clock_found best_offset(std::size_t log, std::uint64_t from, std::uint64_t to, bool own_shared) {
    votes_by_hour votes{};
    const time_index& x = by_band;
    const std::uint32_t own = a.own[log];
    // Each run of the log's QSOs with one call on one band once, by their
    // places: a group of its own, or where another log has its call, a run of
    // its QSOs in one; with the group of the other side.
    struct run_of_qsos {
      std::pair<std::uint32_t, std::uint32_t> places;
      std::uint32_t there;
    };
    std::vector<run_of_qsos> runs;
    const auto run = [&](std::uint32_t p, std::uint32_t end, std::uint32_t& there) {
      const std::uint32_t g = x.places[p].qso;
      if (there == UNKNOWN) there = x.group_of({a.call[g], own, 0, a.band[g]});
      if (there != NONE) runs.push_back({{p, end}, there});
    };
    const auto other_side = [&](std::uint32_t gr) {
      const group_key& k = x.keys[gr];
      return group_key{k.worked, k.holder, 0, k.band};
    };
    const std::uint32_t last = x.groups_of_log[log + 1];
    if (!own_shared)
      for (std::uint32_t gr = x.groups_of_log[log]; gr < last; ++gr) {
        if (gr + 2 * AHEAD < last && across[gr + 2 * AHEAD] == UNKNOWN)
          x.fetch_slot(other_side(gr + 2 * AHEAD));
        if (gr + AHEAD < last && across[gr + AHEAD] == UNKNOWN) x.fetch_key(other_side(gr + AHEAD));
        run(x.start[gr], x.start[gr + 1], across[gr]);
      }
    const auto fetch_ahead = [&](std::size_t i) {
      if (i + 2 * AHEAD < runs.size()) x.fetch_start(runs[i + 2 * AHEAD].there);
      if (i + AHEAD < runs.size()) x.fetch_places(runs[i + AHEAD].there);
    };
    const auto alike = [&](std::uint32_t q, std::uint32_t r) {
      return a.log[q] == a.log[r] && a.call[q] == a.call[r] && a.band[q] == a.band[r];
    };
    for (std::uint64_t q = from; q < to && own_shared; ++q) {
      const auto g = static_cast<std::uint32_t>(q);
      const std::uint32_t p = x.at[g];
      if (p == NONE || (p > 0 && alike(x.places[p - 1].qso, g))) continue;
      std::uint32_t end = p + 1;
      while (end < x.places.size() && alike(x.places[end].qso, g)) ++end;
      std::uint32_t there = UNKNOWN;
      run(p, end, there);
    }
    for (std::size_t i = 0; i < runs.size(); ++i) {
      fetch_ahead(i);
      vote(runs[i].places, runs[i].there, votes);
    }
    int hour = 0;
    for (int h = -MOST_HOURS; h <= MOST_HOURS; ++h) {
      const std::int64_t n = votes[h + MOST_HOURS];
      const std::int64_t kept = votes[hour + MOST_HOURS];
      if (n > kept || (n == kept && std::abs(h) < std::abs(hour))) hour = h;
    }
    if (votes[hour + MOST_HOURS] < LEAST_VOTES) return {};
    // Within the hour, each QSO's nearest difference from it; and as they
    // are at hand, how many meet one within the window at the whole hour.
    const auto [low, high] = rounded_to(hour);
    std::vector<std::int64_t> differences;
    std::int64_t at_hour = 0;
    for (std::size_t i = 0; i < runs.size(); ++i) {
      fetch_ahead(i);
      const run_of_qsos& r = runs[i];
      for (std::uint32_t p = r.places.first; p < r.places.second; ++p) {
        const std::int64_t d = nearest_difference(r.there, x.places[p].time, 60 * hour);
        if (d != NO_TIME && d >= low && d <= high) differences.push_back(d);
        at_hour += d != NO_TIME && distance(d, 60 * hour) <= settings.window ? 1 : 0;
      }
    }
    const auto middle =
        differences.begin() + static_cast<std::ptrdiff_t>((differences.size() - 1) / 2);
    std::nth_element(differences.begin(), middle, differences.end());
    const std::int64_t median = *middle;
    // How many QSOs meet one there within the window with `shift` added.
    const auto met = [&](std::int64_t shift) {
      std::int64_t n = 0;
      for (std::size_t i = 0; i < runs.size(); ++i) {
        fetch_ahead(i);
        const run_of_qsos& r = runs[i];
        for (std::uint32_t p = r.places.first; p < r.places.second; ++p) {
          const std::int64_t d = nearest_difference(r.there, x.places[p].time, shift);
          n += d != NO_TIME && distance(d, shift) <= settings.window ? 1 : 0;
        }
      }
      return n;
    };
    const std::int64_t at_median = median == 60 * hour ? at_hour : met(median);
    const std::int64_t as_it_stands = hour == 0 ? at_hour : met(0);
    const std::int64_t best = at_hour >= at_median ? 60 * hour : median;
    const std::int64_t n = std::max(at_hour, at_median);
    if (n >= LEAST_VOTES && n > as_it_stands) return {static_cast<int>(best), true};
    return {0, as_it_stands >= LEAST_VOTES};
  }

  // The unpaired QSO of group `gr` of `x` other than `g` nearest in time to
  // `g`, the first numbered of two as near; NONE when none is within the
  // window. `gap` is how far it stands.
  std::uint32_t nearest_in(time_index& x, std::uint32_t gr, std::uint32_t g,
                           std::int64_t& gap) const {
    if (gr == NONE) return NONE;
    const std::int64_t t = time_of(g);
    const std::uint32_t from = x.start[gr];
    const std::uint32_t end = x.start[gr + 1];
    using placed = time_index::placed;
    const placed* const places = x.places.data();
    const auto at_or_after = [&](std::uint32_t lo, std::uint32_t hi, std::int64_t minute) {
      return static_cast<std::uint32_t>(
          std::partition_point(places + lo, places + hi,
                               [&](const placed& r) { return r.time < minute; }) -
          places);
    };
    const std::uint32_t p = at_or_after(from, end, t);
    std::uint32_t best = NONE;
    std::uint32_t right = x.unpaired_from(p);
    if (right < end && places[right].qso == g) right = x.unpaired_from(right + 1);
    if (right < end && places[right].time - t <= settings.window)
      best = places[right].qso, gap = places[right].time - t;
    const std::uint32_t left = x.unpaired_before(p);
    if (left == NONE || left < from) return best;
    const std::int64_t before = places[left].time;
    if (t - before > settings.window || (best != NONE && t - before > gap)) return best;
    // Of those at that time, the first numbered: the first unpaired of them.
    const std::uint32_t r = places[x.unpaired_from(at_or_after(from, left, before))].qso;
    if (best == NONE || t - before < gap || r < best) best = r, gap = t - before;
    return best;
  }
  std::uint32_t nearest_in(time_index& x, std::uint32_t gr, std::uint32_t g) const {
    std::int64_t gap = 0;
    return nearest_in(x, gr, g, gap);
  }
};

// The owners whose own call is one edit from a call, found through the calls
// with one byte dropped: two calls one edit apart share one such; and those
// whose own call is the call with a portable designator put on or taken off,
// found through their base call.
struct near_owners {
  std::unordered_map<std::string, std::vector<std::uint32_t>> by_shortened;
  std::unordered_map<std::string_view, std::vector<std::uint32_t>> by_base;

  static void shortened(std::string_view call, std::vector<std::string>& out) {
    out.clear();
    out.emplace_back(call);
    for (std::size_t i = 0; i < call.size(); ++i)
      out.push_back(std::string(call.substr(0, i)).append(call.substr(i + 1)));
  }
  static void add(std::vector<std::uint32_t>& at, std::uint32_t own) {
    if (std::find(at.begin(), at.end(), own) == at.end()) at.push_back(own);
  }
  void build(const all_qsos& a) {
    std::vector<std::string> forms;
    for (const std::uint32_t own : a.own) {
      if (own == NONE) continue;
      shortened(a.calls.texts[own], forms);
      for (std::string& f : forms) add(by_shortened[std::move(f)], own);
      add(by_base[base_call(a.calls.texts[own])], own);
    }
  }
  std::vector<std::uint32_t> of(const all_qsos& a, std::uint32_t call) const {
    std::vector<std::string> forms;
    std::vector<std::uint32_t> found;
    const std::string_view text = a.calls.texts[call];
    shortened(text, forms);
    for (const std::string& f : forms) {
      const auto at = by_shortened.find(f);
      if (at == by_shortened.end()) continue;
      for (const std::uint32_t own : at->second)
        if (own != call && one_edit_apart(text, a.calls.texts[own])) add(found, own);
    }
    const auto at = by_base.find(base_call(text));
    if (at != by_base.end())
      for (const std::uint32_t own : at->second)
        if (portable_apart(text, a.calls.texts[own])) add(found, own);
    std::sort(found.begin(), found.end());
    return found;
  }
};

}  // namespace

bool one_edit_apart(std::string_view a, std::string_view b) {
  if (a.size() < b.size()) std::swap(a, b);
  if (a.size() - b.size() > 1 || a == b) return false;
  std::size_t i = 0;
  while (i < b.size() && a[i] == b[i]) ++i;
  if (a.size() != b.size()) return a.substr(i + 1) == b.substr(i);
  if (a.substr(i + 1) == b.substr(i + 1)) return true;
  return i + 1 < a.size() && a[i] == b[i + 1] && a[i + 1] == b[i] &&
         a.substr(i + 2) == b.substr(i + 2);
}

bool portable_apart(std::string_view a, std::string_view b) {
  return a != b && base_call(a) == base_call(b);
}

void check_verdicts::locate(std::uint64_t qso, std::size_t& log, std::size_t& index) {
  log = static_cast<std::size_t>(qso >> 32);
  index = static_cast<std::size_t>(qso & 0xFFFFFFFF);
}

namespace {

// The steps of the check, in the order it takes them.

// Twice over, each log against the others as they stand: a log whose clock
// is off moves towards the others, not they towards it. Then all are moved
// alike so that the offset most logs that state UTC were found at is none:
// times are then UTC, and a log that states UTC is not the one off; where
// its QSOs told nothing of its clock, it stands as it states.
void find_offsets(checking& c, const std::vector<std::uint64_t>& first,
                  const std::vector<checked_log>& logs) {
  const std::vector<std::uint32_t>& own = c.a.own;
  c.across.assign(c.by_band.start.size() - 1, checking::UNKNOWN);
  std::unordered_map<std::uint32_t, int> logs_of;
  for (const std::uint32_t call : own)
    if (call != NONE) ++logs_of[call];
  std::vector<bool> told(own.size(), false);
  for (int round = 0; round < 2; ++round)
    for (std::size_t l = 0; l < own.size(); ++l)
      if (own[l] != NONE) {
        const clock_found found = c.best_offset(l, first[l], first[l + 1], logs_of[own[l]] > 1);
        c.offset[l] = found.offset;
        told[l] = found.told;
      }
  std::unordered_map<int, int> utc_at;
  for (std::size_t l = 0; l < own.size(); ++l)
    if (own[l] != NONE && logs[l].keeps_utc && told[l]) ++utc_at[c.offset[l]];
  int anchor = 0;
  int most = 0;
  for (const auto& [at, n] : utc_at)
    if (n > most || (n == most && (std::abs(at) < std::abs(anchor) ||
                                   (std::abs(at) == std::abs(anchor) && at < anchor))))
      anchor = at, most = n;
  for (std::size_t l = 0; l < own.size(); ++l)
    if (own[l] != NONE) c.offset[l] = logs[l].keeps_utc && !told[l] ? 0 : c.offset[l] - anchor;
}

// Each group of QSOs in order of its time with the offsets found, and with m
// by mode too.
void index_for_pairing(checking& c) {
  c.by_band.settle(c.offset);
  if (!c.settings.by_mode) return;
  c.by_mode.build(c.a, true);
  c.by_mode.settle(c.offset);
}

// The QSOs of a log with the same call, band (and mode with m) as one
// before them in time, and that one. A log kept out of time order still
// counts the QSO made first: its repeat is the dupe.
struct dupes {
  std::vector<bool> dupe;
  std::vector<std::uint64_t> first_worked;
};

// Of a call and band, and a mode.
struct dupe_hash {
  std::size_t operator()(const std::pair<std::uint64_t, std::uint32_t>& k) const {
    return static_cast<std::size_t>(mixed(k.first ^ mixed(k.second)));
  }
};

// Whether `q` was made before `r` of the same log: by time, a QSO without
// one after those with one, and in log order where the times are the same.
bool made_before(const all_qsos& a, std::uint64_t q, std::uint64_t r) {
  const std::int64_t tq = a.time[q];
  const std::int64_t tr = a.time[r];
  if (tq == tr) return q < r;
  if (tq == NO_TIME || tr == NO_TIME) return tr == NO_TIME;
  return tq < tr;
}

dupes find_dupes(const all_qsos& a, const std::vector<std::uint64_t>& first, bool by_mode) {
  const std::size_t total = a.call.size();
  dupes found{std::vector<bool>(total, false), std::vector<std::uint64_t>(total, NO_QSO)};
  std::unordered_map<std::pair<std::uint64_t, std::uint32_t>, std::uint64_t, dupe_hash> made;
  for (std::size_t l = 0; l + 1 < first.size(); ++l) {
    made.clear();
    const auto key = [&](std::uint64_t g) {
      return std::pair<std::uint64_t, std::uint32_t>{
          std::uint64_t{a.call[g]} << 8 | static_cast<std::uint8_t>(a.band[g]),
          by_mode ? a.mode[g] : 0};
    };
    for (std::uint64_t g = first[l]; g < first[l + 1]; ++g) {
      const auto [at, fresh] = made.try_emplace(key(g), g);
      if (!fresh && made_before(a, g, at->second)) at->second = g;
    }
    for (std::uint64_t g = first[l]; g < first[l + 1]; ++g) {
      const std::uint64_t counts = made.find(key(g))->second;
      if (counts != g) found.dupe[g] = true, found.first_worked[g] = counts;
    }
  }
  return found;
}

// A dupe is never another QSO's counterpart: out of every index.
void take_out_dupes(checking& c, const std::vector<bool>& dupe) {
  for (std::uint32_t g = 0; g < dupe.size(); ++g)
    if (dupe[g]) {
      c.by_band.take_out(g);
      if (c.settings.by_mode) c.by_mode.take_out(g);
    }
}

// Each QSO but a dupe paired with the nearest one in time the worked
// station logged.
void match_nearest(checking& c, const std::vector<bool>& dupe) {
  const all_qsos& a = c.a;
  const time_index& x = c.by_band;
  // The other side's group where the offsets' search found it already.
  const auto known_other_side = [&](std::uint32_t g) {
    if (c.settings.by_mode || a.time[g] == NO_TIME) return NONE;
    const std::uint32_t gr = c.across[x.group[g]];
    return gr == checking::UNKNOWN ? NONE : gr;
  };
  const auto total = static_cast<std::uint32_t>(a.call.size());
  for (std::uint32_t g = 0; g < total; ++g) {
    if (g + 2 * AHEAD < total)
      if (const std::uint32_t gr = known_other_side(g + 2 * AHEAD); gr != NONE) x.fetch_start(gr);
    if (g + AHEAD < total)
      if (const std::uint32_t gr = known_other_side(g + AHEAD); gr != NONE) {
        x.fetch_places(gr);
        prefetch(&x.ahead[x.start[gr]]);
      }
    if (c.paired(g) || dupe[g] || a.time[g] == NO_TIME) continue;
    const std::uint32_t r = c.nearest_in(c.exact(), c.other_side(g), g);
    if (r != NONE) c.pair(g, r);
  }
}

// Whether the worked station logged `g` at its time on another band, or
// with m in another mode: then both QSOs are paired and get that verdict.
bool paired_across_band_or_mode(checking& c, std::uint32_t g) {
  const all_qsos& a = c.a;
  const std::uint32_t own = a.own[a.log[g]];
  const std::uint32_t call = a.call[g];
  std::uint32_t r = NONE;
  std::int64_t gap = 0;
  for (int b = 0; b < BAND_COUNT; ++b) {
    if (b == a.band[g]) continue;
    std::int64_t d = 0;
    const std::uint32_t there = c.nearest_in(
        c.by_band, c.by_band.group_of({call, own, 0, static_cast<std::int8_t>(b)}), g, d);
    if (there != NONE && (r == NONE || d < gap || (d == gap && there < r))) r = there, gap = d;
  }
  if (r != NONE) {
    c.pair(g, r);
    c.result[g] = c.result[r] = verdict::wrong_band;
    return true;
  }
  if (!c.settings.by_mode) return false;
  r = c.nearest_in(c.by_band, c.by_band.group_of({call, own, 0, a.band[g]}), g);
  if (r != NONE) {
    c.pair(g, r);
    c.result[g] = c.result[r] = verdict::wrong_mode;
    return true;
  }
  return false;
}

// Whether a station whose own call is one edit from the call `g` logged, or
// that call with a portable designator put on or taken off (`near`), logged `g`: the nearest in
// time such QSO is the one meant, and the call was busted.
bool paired_as_busted(checking& c, std::uint32_t g, const std::vector<std::uint32_t>& near) {
  const all_qsos& a = c.a;
  const std::uint32_t own = a.own[a.log[g]];
  std::uint32_t meant = NONE;
  std::int64_t gap = 0;
  for (const std::uint32_t other : near) {
    if (other == own) continue;
    std::int64_t d = 0;
    const std::uint32_t r = c.nearest_in(c.exact(), c.logged_by(other, g), g, d);
    if (r != NONE && (meant == NONE || d < gap)) meant = r, gap = d;
  }
  if (meant == NONE) return false;
  c.pair(g, meant);
  c.result[g] = verdict::busted;
  // Its own log has it right: the QSO stands for that side.
  c.result[meant] = verdict::matched;
  return true;
}

// The calls a unique may have been meant as: a call one edit from it that
// two or more logs besides its own worked, found like the near owners through
// the calls with one byte dropped.
struct possible_calls {
  static constexpr std::uint32_t LEAST_LOGS = 2;
  bool built = false;
  std::unordered_map<std::string, std::vector<std::uint32_t>> by_shortened;
  // Of each call, the first and the last QSO that worked it: of two logs
  // where two or more worked it, so one is of a log other than any one.
  std::vector<std::uint32_t> first_qso, last_qso;
  // The calls the log `log` worked, in order of their numbers.
  std::uint32_t log = NONE;
  std::vector<std::uint32_t> calls_of_log;

  void build(const all_qsos& a) {
    built = true;
    first_qso.assign(a.calls.texts.size(), NONE);
    last_qso.assign(a.calls.texts.size(), NONE);
    for (std::uint32_t g = 0; g < a.call.size(); ++g) {
      if (first_qso[a.call[g]] == NONE) first_qso[a.call[g]] = g;
      last_qso[a.call[g]] = g;
    }
    std::vector<std::string> forms;
    for (std::uint32_t call = 0; call < a.worked_by.size(); ++call) {
      if (a.worked_by[call] < LEAST_LOGS) continue;
      near_owners::shortened(a.calls.texts[call], forms);
      for (std::string& f : forms) near_owners::add(by_shortened[std::move(f)], call);
    }
  }
  // How many logs other than `log` worked `call`.
  std::uint32_t others(const all_qsos& a, std::uint32_t call) const {
    return a.worked_by[call] -
           (std::binary_search(calls_of_log.begin(), calls_of_log.end(), call) ? 1 : 0);
  }
  // A QSO of another log with the call `g` may have been meant as: of the
  // calls the most logs worked, the first in alphabetical order; NONE for none.
  std::uint32_t of(const all_qsos& a, const std::vector<std::uint64_t>& first, std::uint32_t g) {
    if (!built) build(a);
    const std::uint32_t l = a.log[g];
    if (log != l) {
      log = l;
      calls_of_log.assign(a.call.begin() + static_cast<std::ptrdiff_t>(first[l]),
                          a.call.begin() + static_cast<std::ptrdiff_t>(first[l + 1]));
      std::sort(calls_of_log.begin(), calls_of_log.end());
    }
    const std::string_view text = a.calls.texts[a.call[g]];
    std::vector<std::string> forms;
    near_owners::shortened(text, forms);
    std::uint32_t best = NONE;
    std::uint32_t most = 0;
    for (const std::string& f : forms) {
      const auto at = by_shortened.find(f);
      if (at == by_shortened.end()) continue;
      for (const std::uint32_t call : at->second) {
        if (!one_edit_apart(text, a.calls.texts[call])) continue;
        const std::uint32_t n = others(a, call);
        if (n < LEAST_LOGS) continue;
        if (n > most || (n == most && a.calls.texts[call] < a.calls.texts[best]))
          best = call, most = n;
      }
    }
    if (best == NONE) return NONE;
    return a.log[first_qso[best]] != l ? first_qso[best] : last_qso[best];
  }
};

// Of the timed QSOs the worked station's log holds with the station of `g`,
// on any band and mode, the nearest in time, the first numbered of two as
// near; NONE for none.
std::uint32_t nearest_held(const checking& c, std::uint32_t g) {
  const all_qsos& a = c.a;
  const time_index& x = c.by_band;
  const std::uint32_t held_by = a.call[g];
  const std::uint32_t station = a.own[a.log[g]];
  const std::int64_t t = c.time_of(g);
  std::uint32_t best = NONE;
  std::int64_t gap = 0;
  const auto consider = [&](std::uint32_t r) {
    const std::int64_t d = distance(c.time_of(r), t);
    if (best == NONE || d < gap || (d == gap && r < best)) best = r, gap = d;
  };
  for (int b = 0; b < BAND_COUNT; ++b) {
    const std::uint32_t gr = x.group_of({held_by, station, 0, static_cast<std::int8_t>(b)});
    if (gr == NONE) continue;
    const auto from = x.places.begin() + x.start[gr];
    const auto to = x.places.begin() + x.start[gr + 1];
    const auto p = std::partition_point(
        from, to, [&](const time_index::placed& r) { return c.time_of(r.qso) < t; });
    if (p != to) {
      // Of those at that time, the first numbered.
      const std::int64_t at = c.time_of(p->qso);
      for (auto q = p; q != to && c.time_of(q->qso) == at; ++q) consider(q->qso);
    }
    if (p != from) {
      const std::int64_t at = c.time_of((p - 1)->qso);
      for (auto q = p; q != from && c.time_of((q - 1)->qso) == at; --q) consider((q - 1)->qso);
    }
  }
  return best;
}

// The first QSO without a time that the log `m` holds with `station`, looked
// for once a log and call, among those of a log that has any; NONE for none.
struct untimed_held {
  std::vector<std::uint32_t> of_log;  // how many QSOs of each log have no time
  std::unordered_map<std::uint64_t, std::uint32_t> found;

  explicit untimed_held(const all_qsos& a) : of_log(a.own.size(), 0) {
    for (std::uint32_t g = 0; g < a.call.size(); ++g)
      if (a.time[g] == NO_TIME) ++of_log[a.log[g]];
  }
  std::uint32_t of(const all_qsos& a, const std::vector<std::uint64_t>& first, std::uint32_t m,
                   std::uint32_t station) {
    if (of_log[m] == 0) return NONE;
    const auto [at, fresh] = found.try_emplace(std::uint64_t{m} << 32 | station, NONE);
    if (fresh)
      for (std::uint64_t r = first[m]; r < first[m + 1] && at->second == NONE; ++r)
        if (a.call[r] == station && a.time[r] == NO_TIME)
          at->second = static_cast<std::uint32_t>(r);
    return at->second;
  }
};

// Every QSO neither matched nor a dupe: wrong band or mode, busted, else
// not in the log, unique or unchecked. A QSO not in the log is given the
// nearest the other log holds with its station, a unique a QSO of the call it
// may have been meant as, where there is one: not its counterpart, but what
// its detail names.
void judge_unmatched(checking& c, const std::vector<bool>& dupe,
                     const std::vector<std::uint64_t>& first) {
  const all_qsos& a = c.a;
  near_owners near;
  near.build(a);
  possible_calls possible;
  std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> near_of_call;
  untimed_held untimed(a);
  for (std::uint32_t g = 0; g < a.call.size(); ++g) {
    // A dupe is a dupe whatever else: it takes no other QSO's counterpart.
    if (c.paired(g) || dupe[g]) continue;
    if (a.time[g] == NO_TIME) {
      c.result[g] = verdict::unchecked;
      continue;
    }
    const std::uint32_t call = a.call[g];
    const bool sent_log = a.owner[call] != NONE;
    if (sent_log && paired_across_band_or_mode(c, g)) continue;
    auto [found, fresh] = near_of_call.try_emplace(call);
    if (fresh) found->second = near.of(a, call);
    if (paired_as_busted(c, g, found->second)) continue;
    c.result[g] = sent_log                 ? verdict::not_in_log
                  : a.worked_by[call] >= 2 ? verdict::unchecked
                                           : verdict::unique;
    std::uint32_t named = NONE;
    if (c.result[g] == verdict::unique) named = possible.of(a, first, g);
    if (c.result[g] == verdict::not_in_log) {
      named = nearest_held(c, g);
      if (named == NONE) named = untimed.of(a, first, a.owner[call], a.own[a.log[g]]);
    }
    if (named != NONE) c.partner[g] = named;
  }
}

// Each checked log's offset, and its QSOs' times, verdicts and counterparts
// by their logs and places in them.
void verdicts_by_log(const checking& c, const dupes& d, check_verdicts& out) {
  const all_qsos& a = c.a;
  const auto named = [&](std::uint64_t g) {
    if (g == NO_QSO) return NO_QSO;
    const std::uint32_t l = a.log[g];
    return std::uint64_t{l} << 32 | (g - out.first[l]);
  };
  out.logs.resize(a.own.size());
  for (std::size_t l = 0; l < a.own.size(); ++l) {
    if (a.own[l] == NONE) continue;
    log_verdicts& v = out.logs[l];
    v.offset = c.offset[l];
    const auto count = static_cast<std::size_t>(out.first[l + 1] - out.first[l]);
    v.time.reserve(count);
    v.of_qso.reserve(count);
    v.partner.reserve(count);
    for (std::uint64_t g = out.first[l]; g < out.first[l + 1]; ++g) {
      const auto q = static_cast<std::uint32_t>(g);
      v.time.push_back(c.time_of(q));
      if (d.dupe[g]) {
        v.of_qso.push_back(verdict::dupe);
        v.partner.push_back(named(d.first_worked[g]));
      } else {
        v.of_qso.push_back(c.result[g]);
        v.partner.push_back(named(c.partner[g]));
      }
    }
  }
}

}  // namespace

check_verdicts check_logs_against(const std::vector<checked_log>& logs,
                                  const check_settings& settings) {
  check_verdicts out;
  all_qsos a;
  gather(logs, settings.by_mode, a, out);
  const std::size_t total = a.call.size();
  checking c{a,
             settings,
             std::vector<int>(logs.size(), 0),
             std::vector<std::uint64_t>(total, NO_QSO),
             std::vector<verdict>(total, verdict::matched),
             {},
             {},
             {}};
  c.by_band.build(a, false);
  find_offsets(c, out.first, logs);
  index_for_pairing(c);
  const dupes found = find_dupes(a, out.first, settings.by_mode);
  take_out_dupes(c, found.dupe);
  match_nearest(c, found.dupe);
  judge_unmatched(c, found.dupe, out.first);
  // Done with: their room goes to the verdicts.
  c.by_band = {};
  c.by_mode = {};
  c.across = {};
  verdicts_by_log(c, found, out);
  return out;
}
