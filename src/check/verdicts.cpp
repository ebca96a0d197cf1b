#include "check/verdicts.h"

#include <algorithm>
#include <array>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace {

constexpr std::uint32_t NONE = std::numeric_limits<std::uint32_t>::max();
// Clock offsets looked for: a log kept in any zone's time.
constexpr int MOST_HOURS = 23;
// Fewer QSOs than this agreeing on an offset tell none.
constexpr int LEAST_VOTES = 2;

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
  std::vector<std::uint32_t> log, call, mode;
  std::vector<std::int8_t> band;
  std::vector<std::int64_t> time;        // as read, before the offset
  std::vector<std::uint32_t> own;        // of each log; NONE for one not checked
  std::vector<std::uint32_t> owner;      // of each call: the log whose own call it is, or NONE
  std::vector<std::uint32_t> worked_by;  // of each call: how many logs worked it
  interned calls;
};

std::uint64_t pair_key(std::uint32_t holder, std::uint32_t worked) {
  return std::uint64_t{holder} << 32 | worked;
}

std::uint64_t mixed(std::uint64_t k) {
  k ^= k >> 33;
  k *= 0xff51afd7ed558ccdULL;
  k ^= k >> 33;
  k *= 0xc4ceb9fe1a85ec53ULL;
  return k ^ (k >> 33);
}

// The QSOs by the pair of calls, the log's own and the worked one: chains
// of QSO numbers in arrays, one bucket per pair's hash.
struct pair_index {
  std::vector<std::uint32_t> head, next;
  std::uint64_t mask = 0;

  void build(const all_qsos& a) {
    std::size_t size = 16;
    while (size < a.call.size() * 2) size *= 2;
    mask = size - 1;
    head.assign(size, NONE);
    next.assign(a.call.size(), NONE);
    for (std::size_t g = a.call.size(); g-- > 0;) {
      const std::uint64_t b = mixed(pair_key(a.own[a.log[g]], a.call[g])) & mask;
      next[g] = head[b];
      head[b] = static_cast<std::uint32_t>(g);
    }
  }
  // Calls `take` with every QSO held by the log of `holder` that worked `worked`.
  template <typename F>
  void for_each(const all_qsos& a, std::uint32_t holder, std::uint32_t worked, F&& take) const {
    for (std::uint32_t g = head[mixed(pair_key(holder, worked)) & mask]; g != NONE; g = next[g])
      if (a.call[g] == worked && a.own[a.log[g]] == holder) take(g);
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

void gather(const std::vector<checked_log>& logs, all_qsos& a, check_verdicts& out) {
  const int contest_year = most_common_year(logs);
  interned modes;
  a.own.assign(logs.size(), NONE);
  for (std::size_t l = 0; l < logs.size(); ++l)
    if (logs[l].checked) a.own[l] = a.calls.id_of(logs[l].own_call);
  std::vector<std::uint32_t> last_log;
  std::uint64_t number = 0;
  for (std::size_t l = 0; l < logs.size(); ++l) {
    out.first.push_back(number);
    if (!logs[l].checked) continue;
    const timed_qsos& qsos = logs[l].qsos;
    std::vector<std::uint32_t> mode_ids;
    for (const std::string& m : qsos.modes) mode_ids.push_back(modes.id_of(mode_compared(m)));
    for (const timed_qso& q : qsos.qsos) {
      const std::uint32_t call = a.calls.id_of(qsos.call_of(q));
      if (call >= last_log.size()) last_log.resize(call + 1, NONE), a.worked_by.resize(call + 1, 0);
      if (last_log[call] != l) last_log[call] = static_cast<std::uint32_t>(l), ++a.worked_by[call];
      a.log.push_back(static_cast<std::uint32_t>(l));
      a.call.push_back(call);
      a.mode.push_back(mode_ids[q.mode]);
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
  a.worked_by.resize(a.calls.texts.size(), 0);
  a.owner.assign(a.calls.texts.size(), NONE);
  for (std::size_t l = 0; l < logs.size(); ++l)
    if (a.own[l] != NONE) a.owner[a.own[l]] = static_cast<std::uint32_t>(l);
}

std::int64_t distance(std::int64_t a, std::int64_t b) { return a > b ? a - b : b - a; }

struct checking {
  const all_qsos& a;
  const pair_index& index;
  const check_settings& settings;
  std::vector<int> offset;  // of each log, in hours
  std::vector<std::uint64_t> partner;
  std::vector<verdict> result;

  std::int64_t time_of(std::uint32_t g) const {
    return a.time[g] == NO_TIME ? NO_TIME : a.time[g] + 60 * offset[a.log[g]];
  }
  bool paired(std::uint32_t g) const { return partner[g] != NO_QSO; }
  void pair(std::uint32_t q, std::uint32_t r) {
    partner[q] = r;
    partner[r] = q;
  }

  // The offset that matches most of the log's QSOs with the other logs as
  // their offsets now stand.
  int best_offset(std::uint64_t from, std::uint64_t to, std::uint32_t own) const {
    std::array<int, 2 * MOST_HOURS + 1> votes{};
    for (std::uint64_t g = from; g < to; ++g) {
      if (a.time[g] == NO_TIME) continue;
      const std::int64_t t = a.time[g];
      index.for_each(a, a.call[g], own, [&](std::uint32_t r) {
        const std::int64_t there = time_of(r);
        if (there == NO_TIME || a.band[r] != a.band[g]) return;
        const std::int64_t diff = there - t;
        const std::int64_t hours = (diff >= 0 ? diff + 30 : diff - 30) / 60;
        if (hours < -MOST_HOURS || hours > MOST_HOURS) return;
        if (distance(diff, hours * 60) <= settings.window) ++votes[hours + MOST_HOURS];
      });
    }
    int best = 0;
    for (int h = -MOST_HOURS; h <= MOST_HOURS; ++h) {
      const int n = votes[h + MOST_HOURS];
      const int kept = votes[best + MOST_HOURS];
      if (n > kept || (n == kept && std::abs(h) < std::abs(best))) best = h;
    }
    const int n = votes[best + MOST_HOURS];
    return n >= LEAST_VOTES && n > votes[MOST_HOURS] ? best : 0;
  }

  // The unpaired QSO of the log of `holder` with `worked` nearest in time to
  // `g` that `fits`; NONE when none is within the window.
  template <typename F>
  std::uint32_t nearest(std::uint32_t g, std::uint32_t holder, std::uint32_t worked,
                        F&& fits) const {
    const std::int64_t t = time_of(g);
    std::uint32_t best = NONE;
    std::int64_t best_gap = 0;
    index.for_each(a, holder, worked, [&](std::uint32_t r) {
      const std::int64_t there = time_of(r);
      if (r == g || paired(r) || there == NO_TIME || !fits(r)) return;
      const std::int64_t gap = distance(there, t);
      if (gap > settings.window) return;
      if (best == NONE || gap < best_gap || (gap == best_gap && r < best)) best = r, best_gap = gap;
    });
    return best;
  }

  bool same_mode(std::uint32_t q, std::uint32_t r) const {
    return !settings.by_mode || a.mode[q] == a.mode[r];
  }
};

// The owners whose own call is one edit from a call, found through the calls
// with one byte dropped: two calls one edit apart share one such.
struct near_owners {
  std::unordered_map<std::string, std::vector<std::uint32_t>> by_shortened;

  static void shortened(std::string_view call, std::vector<std::string>& out) {
    out.clear();
    out.emplace_back(call);
    for (std::size_t i = 0; i < call.size(); ++i)
      out.push_back(std::string(call.substr(0, i)).append(call.substr(i + 1)));
  }
  void build(const all_qsos& a) {
    std::vector<std::string> forms;
    for (const std::uint32_t own : a.own) {
      if (own == NONE) continue;
      shortened(a.calls.texts[own], forms);
      for (std::string& f : forms) {
        std::vector<std::uint32_t>& at = by_shortened[std::move(f)];
        if (std::find(at.begin(), at.end(), own) == at.end()) at.push_back(own);
      }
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
        if (own != call && std::find(found.begin(), found.end(), own) == found.end() &&
            one_edit_apart(text, a.calls.texts[own]))
          found.push_back(own);
    }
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

void check_verdicts::locate(std::uint64_t qso, std::size_t& log, std::size_t& index) {
  log = static_cast<std::size_t>(qso >> 32);
  index = static_cast<std::size_t>(qso & 0xFFFFFFFF);
}

namespace {

// The steps of the check, in the order it takes them.

// Twice over, each log against the others as they stand: a log whose clock
// is off moves towards the others, not they towards it.
void find_offsets(checking& c, const std::vector<std::uint64_t>& first) {
  const std::vector<std::uint32_t>& own = c.a.own;
  for (int round = 0; round < 2; ++round)
    for (std::size_t l = 0; l < own.size(); ++l)
      if (own[l] != NONE) c.offset[l] = c.best_offset(first[l], first[l + 1], own[l]);
}

// The QSOs of a log with the same call, band (and mode with m) as one
// before them, and that one.
struct dupes {
  std::vector<bool> dupe;
  std::vector<std::uint64_t> first_worked;
};

dupes find_dupes(const all_qsos& a, const std::vector<std::uint64_t>& first, bool by_mode) {
  const std::size_t total = a.call.size();
  dupes found{std::vector<bool>(total, false), std::vector<std::uint64_t>(total, NO_QSO)};
  for (std::size_t l = 0; l + 1 < first.size(); ++l) {
    std::unordered_map<std::uint64_t, std::uint64_t> seen;
    for (std::uint64_t g = first[l]; g < first[l + 1]; ++g) {
      const std::uint64_t key = std::uint64_t{a.call[g]} << 24 |
                                std::uint64_t{static_cast<std::uint8_t>(a.band[g])} << 16 |
                                (by_mode ? a.mode[g] & 0xFFFF : 0);
      const auto [at, fresh] = seen.try_emplace(key, g);
      if (!fresh) found.dupe[g] = true, found.first_worked[g] = at->second;
    }
  }
  return found;
}

// Each QSO paired with the nearest one in time the worked station logged.
void match_nearest(checking& c) {
  const all_qsos& a = c.a;
  for (std::uint32_t g = 0; g < a.call.size(); ++g) {
    if (c.paired(g) || a.time[g] == NO_TIME) continue;
    const std::uint32_t own = a.own[a.log[g]];
    const std::uint32_t r = c.nearest(g, a.call[g], own, [&](std::uint32_t r) {
      return a.band[r] == a.band[g] && c.same_mode(g, r);
    });
    if (r != NONE) c.pair(g, r);
  }
}

// Whether the worked station logged `g` at its time on another band, or
// with m in another mode: then both QSOs are paired and get that verdict.
bool paired_across_band_or_mode(checking& c, std::uint32_t g) {
  const all_qsos& a = c.a;
  const std::uint32_t own = a.own[a.log[g]];
  const std::uint32_t call = a.call[g];
  std::uint32_t r =
      c.nearest(g, call, own, [&](std::uint32_t r) { return a.band[r] != a.band[g]; });
  if (r != NONE) {
    c.pair(g, r);
    c.result[g] = c.result[r] = verdict::wrong_band;
    return true;
  }
  r = c.nearest(g, call, own, [&](std::uint32_t r) { return a.band[r] == a.band[g]; });
  if (r != NONE && c.settings.by_mode) {
    c.pair(g, r);
    c.result[g] = c.result[r] = verdict::wrong_mode;
    return true;
  }
  return false;
}

// Whether a station whose own call is one edit from the call `g` logged
// (`near`) logged `g`: the nearest in time such QSO is the one meant, and
// the call was busted.
bool paired_as_busted(checking& c, std::uint32_t g, const std::vector<std::uint32_t>& near) {
  const all_qsos& a = c.a;
  const std::uint32_t own = a.own[a.log[g]];
  std::uint32_t meant = NONE;
  std::int64_t gap = 0;
  for (const std::uint32_t other : near) {
    if (other == own) continue;
    const std::uint32_t r = c.nearest(g, other, own, [&](std::uint32_t r) {
      return a.band[r] == a.band[g] && c.same_mode(g, r);
    });
    if (r == NONE) continue;
    const std::int64_t d = distance(c.time_of(r), c.time_of(g));
    if (meant == NONE || d < gap) meant = r, gap = d;
  }
  if (meant == NONE) return false;
  c.pair(g, meant);
  c.result[g] = verdict::busted;
  // Its own log has it right: the QSO stands for that side.
  c.result[meant] = verdict::matched;
  return true;
}

// Every QSO neither matched nor a dupe: wrong band or mode, busted, else
// not in the log, unique or unchecked.
void judge_unmatched(checking& c, const std::vector<bool>& dupe) {
  const all_qsos& a = c.a;
  near_owners near;
  near.build(a);
  std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> near_of_call;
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
  gather(logs, a, out);
  pair_index index;
  index.build(a);
  const std::size_t total = a.call.size();
  checking c{a,
             index,
             settings,
             std::vector<int>(logs.size(), 0),
             std::vector<std::uint64_t>(total, NO_QSO),
             std::vector<verdict>(total, verdict::matched)};
  find_offsets(c, out.first);
  const dupes found = find_dupes(a, out.first, settings.by_mode);
  match_nearest(c);
  judge_unmatched(c, found.dupe);
  verdicts_by_log(c, found, out);
  return out;
}
