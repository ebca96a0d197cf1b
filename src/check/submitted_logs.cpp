/*
 * Decides which log of each call is checked, and adjusts the verdicts on stations left with none.
 * leave_out_duplicates clears `checked` on the logs that lose, so it has to run before the logs
 * are matched. leave_unchecked_the_stations_without_a_log reads those flags and changes verdicts
 * that matching has already given.
 */
#include "check/submitted_logs.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string_view>

#include "base/shown_text.h"
#include "log/timed_qsos.h"

namespace {

std::int64_t time_of(const checked_log& log, const timed_qso& q) {
  const int year = q.year != 0 ? q.year : log.changed_year;
  if (q.month == 0 || year == 0) return NO_TIME;
  return minutes_since_1970(year, q.month, q.day, q.minute);
}

bool has_qsos_in(const checked_log& log, const qso_period& period) {
  return std::any_of(log.qsos.qsos.begin(), log.qsos.qsos.end(), [&](const timed_qso& q) {
    const std::int64_t t = time_of(log, q);
    return t != NO_TIME && t >= period.from && t <= period.to;
  });
}

// "2024-03-21", with the time too where `with_time`.
std::string date_text(std::int64_t minutes, bool with_time) {
  if (minutes == NO_TIME) return "no time";
  const civil_minute c = date_of_minutes(minutes);
  char text[32];
  if (with_time)
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", c.year, c.month, c.day,
                  c.minute / 60, c.minute % 60);
  else
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", c.year, c.month, c.day);
  return text;
}

bool same_day(std::int64_t a, std::int64_t b) {
  return a != NO_TIME && b != NO_TIME && date_text(a, false) == date_text(b, false);
}

}  // namespace

std::int64_t latest_qso_time(const checked_log& log) {
  std::int64_t latest = NO_TIME;
  // NO_TIME has to sort below every real time here, or a QSO without one would count as the
  // latest.
  for (const timed_qso& q : log.qsos.qsos) latest = std::max(latest, time_of(log, q));
  return latest;
}

log_choice choose_log(const checked_log& earlier, const checked_log& later,
                      const std::optional<qso_period>& period) {
  if (period) {
    // The period decides only when exactly one of the logs has QSOs in it; with both or neither,
    // the latest times do.
    const bool earlier_in = has_qsos_in(earlier, *period);
    if (earlier_in != has_qsos_in(later, *period))
      return {!earlier_in, "its QSOs are in the contest's period"};
  }
  const std::int64_t e = latest_qso_time(earlier);
  const std::int64_t l = latest_qso_time(later);
  if (e != l) {
    const std::int64_t newer = std::max(e, l);
    const std::int64_t older = std::min(e, l);
    // Two latest QSOs of one day are told apart by their times.
    const bool with_time = same_day(newer, older);
    std::string why = "its QSOs are the newer (";
    why.append(date_text(newer, with_time))
        .append(" against ")
        .append(date_text(older, with_time))
        .append(")");
    return {l > e, why};
  }
  return {true, "it is given last"};
}

void leave_out_duplicates(std::vector<checked_log>& logs, const std::optional<qso_period>& period,
                          std::string& notes) {
  std::map<std::string, std::size_t> kept;
  for (std::size_t l = 0; l < logs.size(); ++l) {
    if (!logs[l].checked) continue;
    const auto [at, fresh] = kept.try_emplace(logs[l].own_call, l);
    // The index held is of a log given before l, so the arguments are in the order choose_log
    // expects.
    if (!fresh && choose_log(logs[at->second], logs[l], period).later) at->second = l;
  }
  // Reasons wait for this second pass, when the final choice is known: of three logs of one call,
  // the first may lose to the second and the second to the third, and both notes must name the
  // third.
  for (std::size_t l = 0; l < logs.size(); ++l) {
    if (!logs[l].checked) continue;
    const std::size_t k = kept[logs[l].own_call];
    if (k == l) continue;
    logs[l].checked = false;
    // Chosen again for just this pair to get its reason, in the order given, because a tie goes to
    // the second argument.
    const log_choice choice =
        k < l ? choose_log(logs[k], logs[l], period) : choose_log(logs[l], logs[k], period);
    const std::string kept_name = shown(logs[k].name);
    notes.append("tarvik: ")
        .append(kept_name)
        .append(" and ")
        .append(shown(logs[l].name))
        .append(" are both logs of ")
        .append(shown(logs[l].own_call))
        .append(": ")
        .append(kept_name)
        .append(" is checked, ")
        .append(choice.why)
        .append("\n");
  }
}

void leave_unchecked_the_stations_without_a_log(const std::vector<checked_log>& logs,
                                                check_verdicts& v) {
  std::set<std::string_view> checked;
  for (const checked_log& log : logs)
    if (log.checked) checked.insert(log.own_call);
  // A call that lost a duplicate still has a checked log, so it does not get in here.
  std::set<std::string_view> without;
  for (const checked_log& log : logs)
    if (!log.checked && !log.own_call.empty() && !checked.contains(log.own_call))
      without.insert(log.own_call);
  if (without.empty()) return;
  for (std::size_t l = 0; l < logs.size(); ++l) {
    if (!logs[l].checked) continue;
    const timed_qsos& qsos = logs[l].qsos;
    // of_qso runs parallel to the log's timed QSOs, so one index serves both. Verdicts other than
    // unique stay as they are.
    for (std::size_t i = 0; i < qsos.qsos.size(); ++i)
      if (v.logs[l].of_qso[i] == verdict::unique && without.contains(qsos.call_of(qsos.qsos[i])))
        v.logs[l].of_qso[i] = verdict::unchecked;
  }
}
