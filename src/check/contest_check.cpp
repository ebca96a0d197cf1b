/*
 * Judges logs that have already been matched against each other by a contest's definition, then
 * scores and ranks them. The definition is loaded first, and judge_contest rewrites the matching's
 * verdicts in place, so they must be filled in before it runs. Each log goes through two passes:
 * the first settles every QSO's verdict and the second adds up points, multipliers and penalties
 * from those verdicts. Exchanges are split into fields by the definition, with the received side
 * of one log compared to the sent side of the other. Ranking reads the finished scores, so it
 * comes last.
 */
#include "check/contest_check.h"

#include <algorithm>
#include <cassert>
#include <map>
#include <set>

#include "base/band_table.h"
#include "base/shift_jis_unicode.h"
#include "base/shown_text.h"
#include "contest/contest_rules.h"
#include "log/qso_fields.h"
#include "platform/file.h"

namespace {

// Plain ranges are defined for negative char values too, which the bytes of Japanese text can be;
// upper leaves such bytes as they are.
bool is_digit(char c) { return c >= '0' && c <= '9'; }
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Appends to `text` block by block; on a read error it returns false with whatever was read so far
// still in `text`.
bool read_whole(const std::string& name, std::string& text) {
  input_file file;
  if (!open_input(file, name)) return false;
  char block[1 << 14];
  for (;;) {
    const std::ptrdiff_t got = read_input(file, block, sizeof block);
    if (got < 0) return false;
    if (got == 0) return true;
    text.append(block, static_cast<std::size_t>(got));
  }
}

// The modes whose reports are two digits, readability and strength.
bool is_phone(std::string_view mode) {
  std::string word;
  for (const char c : mode) word.push_back(upper(c));
  // A mode not listed here, an unknown one included, is taken to have a three-digit report.
  static constexpr std::string_view PHONE[] = {"SSB", "USB", "LSB", "AM", "FM", "PH", "DV"};
  return std::find(std::begin(PHONE), std::end(PHONE), word) != std::end(PHONE);
}

// Empty text is not a number, so callers may rely on at least one digit.
bool all_digits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), is_digit);
}

bool same_ignoring_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return upper(x) == upper(y); });
}

// A call, a field or a category as the log writes it, in UTF-8: the Japanese
// loggers write Shift_JIS.
std::string as_utf8(std::string_view bytes) {
  // ASCII reads the same in both encodings and is copied as it is; one byte with the high bit set
  // sends the whole text through the conversion.
  if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; }))
    return std::string(bytes);
  return utf8_of_shift_jis(bytes);
}

// "-120" gives -120, while "1,200", "- 5" and empty text give nothing, so an unreadable claim
// stays distinct from a claim of 0.
std::optional<std::int64_t> claimed_of(std::string_view text) {
  text = trimmed(text);
  const bool negative = text.starts_with('-');
  if (negative) text.remove_prefix(1);
  // Nine digits at most: a score, not a phone number.
  if (!all_digits(text) || text.size() > 9) return std::nullopt;
  std::int64_t value = 0;
  for (const char c : text) value = value * 10 + (c - '0');
  return negative ? -value : value;
}

// Of a matched QSO, the first field other than the RST that the other log
// sent otherwise; "" where every one agrees or the other log keeps none.
std::string wrong_field(const contest_definition& def, std::span<const std::string_view> received,
                        std::span<const std::string_view> sent) {
  // Fields are paired by position, and the shorter of the two lists ends the comparison.
  // `received` must hold an entry for each of def.received, as exchange_fields returns it.
  for (std::size_t f = 0; f < def.received.size() && f < sent.size(); ++f) {
    const exchange_field& field = def.received[f];
    // A report of the signal: sponsors do not score how it was heard.
    if (field.kind == field_kind::rst || sent[f].empty()) continue;
    if (!same_field(field, received[f], sent[f]))
      return field.name + ": " + as_utf8(received[f]) + " received, " + as_utf8(sent[f]) + " sent";
  }
  return {};
}

// The verdicts that earn points; any other is looked up among the penalties. Both passes of
// judge_contest ask this, so a new verdict that should count has to be added here.
bool stands(verdict x) {
  return x == verdict::matched || x == verdict::unique || x == verdict::unchecked;
}

}  // namespace

// On failure `def` is left untouched and one message is added to `notes`. Nothing at the path is
// told apart from a file that cannot be read, so that a mistyped name gets the list of shipped
// definitions.
bool load_contest(const std::string& word, contest_definition& def, std::string& notes) {
  std::string text;
  if (!anything_at(word)) {
    notes.append("tarvik: " + shown(word) +
                 ": no such contest definition; the shipped ones are " TARVIK_SHIPPED_CONTESTS
                 ", in " TARVIK_CONTESTS_PLACE "\n");
    return false;
  }
  if (!read_whole(word, text)) {
    notes.append("tarvik: " + shown(word) + ": cannot read it: " + last_file_error() + "\n");
    return false;
  }
  definition_result read = read_contest_definition(text, word);
  if (const auto* error = std::get_if<definition_error>(&read)) {
    notes.append("tarvik: " + error_message(*error) + "\n");
    return false;
  }
  def = std::move(std::get<contest_definition>(read));
  return true;
}

// Takes forms such as 2024-05-04T12:00, with optional seconds and Z. Seconds are cut off, not
// rounded: 12:00:59Z gives the minute 12:00.
std::optional<std::int64_t> read_utc_time(std::string_view text) {
  if (text.ends_with('Z') || text.ends_with('z')) text.remove_suffix(1);
  if (text.size() == 19 && text[16] == ':' && all_digits(text.substr(17)))
    text = text.substr(0, 16);
  // The length is tested first, which keeps the fixed positions read here and below inside the
  // text.
  if (text.size() != 16 || text[4] != '-' || text[7] != '-' ||
      (text[10] != 'T' && text[10] != 't') || text[13] != ':')
    return std::nullopt;
  const auto number = [&](std::size_t at, std::size_t size, int& into) {
    const std::string_view digits = text.substr(at, size);
    if (!all_digits(digits)) return false;
    into = 0;
    for (const char c : digits) into = into * 10 + (c - '0');
    return true;
  };
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  if (!number(0, 4, year) || !number(5, 2, month) || !number(8, 2, day) || !number(11, 2, hour) ||
      !number(14, 2, minute))
    return std::nullopt;
  // February has 29 here so that the table needs no year; the leap test below then refuses the
  // 29th in years such as 1900 and lets it pass in 2000. The month is tested before it indexes the
  // table.
  constexpr int DAYS[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12 || day < 1 || day > DAYS[month - 1] || hour > 23 || minute > 59)
    return std::nullopt;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  if (month == 2 && day == 29 && !leap) return std::nullopt;
  return utc_minute(year, month, day, hour, minute);
}

// Returns one view per field, empty where the exchange ran out. The views point into `text`, which
// must outlive them. Fields written together are split only while fewer parts remain than fields,
// so a fully spaced exchange is taken part by part.
std::vector<std::string_view> exchange_fields(std::string_view text,
                                              const std::vector<exchange_field>& fields,
                                              std::string_view mode) {
  std::vector<std::string_view> parts;
  for (std::size_t at = 0;;) {
    at = text.find_first_not_of(" \t", at);
    if (at == std::string_view::npos) break;
    std::size_t end = text.find_first_of(" \t", at);
    if (end == std::string_view::npos) end = text.size();
    parts.push_back(text.substr(at, end - at));
    at = end;
  }
  std::vector<std::string_view> out(fields.size());
  std::size_t p = 0;
  std::string_view part = p < parts.size() ? parts[p] : std::string_view{};
  for (std::size_t f = 0; f < fields.size() && p < parts.size(); ++f) {
    const exchange_field& field = fields[f];
    const bool short_of_parts = parts.size() - p < fields.size() - f;
    const std::size_t rst_size = is_phone(mode) ? 2 : 3;
    if (f + 1 == fields.size()) {
      // The last field takes whatever the exchange holds after it.
      out[f] = text.substr(static_cast<std::size_t>(part.data() - text.data()));
      out[f] = trimmed(out[f]);
      break;
    }
    // With RST and serial expected, "599001" in CW is one part for two fields: the RST takes "599"
    // and "001" stays for the serial. In SSB "59001" splits after two digits.
    if (short_of_parts && field.kind == field_kind::rst && part.size() > rst_size &&
        all_digits(part.substr(0, rst_size))) {
      out[f] = part.substr(0, rst_size);
      part.remove_prefix(rst_size);
      continue;
    }
    // A power letter stuck to the field before it: with RST, number and power expected and H among
    // the letters, "599 13H" leaves "13" for the number and "H" for the power. The part must be
    // longer than one character, or the number would get nothing.
    if (short_of_parts && fields[f + 1].kind == field_kind::power && part.size() > 1 &&
        fields[f + 1].letters.find(upper(part.back())) != std::string::npos) {
      out[f] = part.substr(0, part.size() - 1);
      part.remove_prefix(part.size() - 1);
      continue;
    }
    out[f] = part;
    ++p;
    part = p < parts.size() ? parts[p] : std::string_view{};
  }
  return out;
}

bool same_field(const exchange_field& field, std::string_view received, std::string_view sent) {
  received = trimmed(received);
  sent = trimmed(sent);
  const bool numbered = field.kind == field_kind::serial || field.kind == field_kind::zone ||
                        field.kind == field_kind::member || field.kind == field_kind::rst;
  // Leading zeros do not matter in numbers, so "001" equals "1". The last digit is always kept,
  // making "000" into "0"; all_digits rules out empty text, for which size() - 1 would wrap
  // around.
  if (numbered && all_digits(received) && all_digits(sent)) {
    received.remove_prefix(std::min(received.find_first_not_of('0'), received.size() - 1));
    sent.remove_prefix(std::min(sent.find_first_not_of('0'), sent.size() - 1));
  }
  return same_ignoring_case(received, sent);
}

const std::string* contest_results::detail_of(std::size_t log, std::size_t qso) const {
  if (log >= details.size()) return nullptr;
  const auto& of_log = details[log];
  // Binary search needs the details in ascending QSO order with one entry per QSO, which
  // judge_contest keeps by appending as it walks the log.
  const auto at = std::lower_bound(of_log.begin(), of_log.end(), qso,
                                   [](const auto& d, std::size_t i) { return d.first < i; });
  return at != of_log.end() && at->first == qso ? &at->second : nullptr;
}

std::string_view contest_results::category_name(const log_score& s) const {
  // A negative category means none fitted; the last name is the "none" that judge_contest adds
  // after the definition's own.
  return s.category >= 0 ? categories[static_cast<std::size_t>(s.category)] : categories.back();
}

// Gives for each QSO the index of the one it repeats, or COUNTS when it repeats none or lies
// outside the contest. QSOs are dupes when call and dupe slot agree, the slot coming from band and
// mode class.
std::vector<std::size_t> dupes_by_rule(const contest_definition& def,
                                       std::span<const dupe_candidate> qsos) {
  std::vector<std::size_t> out(qsos.size(), COUNTS);
  // Whether `q` was made before `r`, as the plain check orders a log's QSOs.
  const auto before = [&](std::size_t q, std::size_t r) {
    const std::int64_t tq = qsos[q].time;
    const std::int64_t tr = qsos[r].time;
    if (tq == tr) return q < r;
    // A QSO without a time sorts after every timed one; equal times fall back to the order in the
    // log.
    if (tq == NO_TIME || tr == NO_TIME) return tr == NO_TIME;
    return tq < tr;
  };
  std::map<std::pair<std::string_view, int>, std::size_t> first;
  const auto slot_of = [&](const dupe_candidate& c) {
    return std::pair{c.call, dupe_slot(def, c.band, mode_class_of(def, c.mode))};
  };
  // The earliest of each slot must be known before any is marked, since logs need not be in time
  // order. With QSO 0 at 10:05 and QSO 1 at 10:00 in one slot, the first pass ends on 1 and the
  // second marks 0 as its repeat.
  for (std::size_t i = 0; i < qsos.size(); ++i) {
    if (!qsos[i].in_contest) continue;
    const auto [at, fresh] = first.try_emplace(slot_of(qsos[i]), i);
    if (!fresh && before(i, at->second)) at->second = i;
  }
  for (std::size_t i = 0; i < qsos.size(); ++i) {
    if (!qsos[i].in_contest) continue;
    const std::size_t counts = first.find(slot_of(qsos[i]))->second;
    if (counts != i) out[i] = counts;
  }
  return out;
}

// Of other logs only the exchanges are read, not the verdicts, so the order in which logs are
// judged does not change the result. Without `scored` only the period is judged and the scores
// stay at their defaults.
contest_results judge_contest(const contest_rules_given& rules,
                              const std::vector<checked_log>& logs, check_verdicts& v) {
  const contest_definition& def = rules.def;
  contest_results out;
  out.scored = rules.scored;
  out.shown = rules.scored ? VERDICT_COUNT : PERIOD_VERDICT_COUNT;
  for (const contest_category& c : def.categories) out.categories.push_back(c.name);
  out.categories.emplace_back("none");
  // Sized for all logs, unchecked ones too, so that a log's index is the same in `logs`, `details`
  // and `scores`.
  out.details.resize(logs.size());
  out.scores.resize(logs.size());
  // A definition without a sent list has both sides sending the same fields.
  const std::vector<exchange_field>& sent_fields = def.sent.empty() ? def.received : def.sent;
  for (std::size_t l = 0; l < logs.size(); ++l) {
    if (!logs[l].checked) continue;
    const timed_qsos& qsos = logs[l].qsos;
    log_verdicts& lv = v.logs[l];
    const auto off_band = [&](std::size_t i) {
      // Frequencies are looked up only in a scored check; 0 stands for none known, and then the
      // band alone decides.
      const std::int64_t khz = rules.scored ? logs[l].exchanges.khz[i] : 0;
      const timed_qso& q = qsos.qsos[i];
      return rules.scored &&
             (!band_allowed(def, q.band) || (khz > 0 && band_of_khz(khz) != q.band));
    };
    // Without a time no period can be told.
    const auto off_period = [&](std::size_t i) {
      return lv.time[i] != NO_TIME && !in_period(def, qsos.qsos[i].band, lv.time[i]);
    };
    // The matching found the dupes as the plain check does; the definition
    // says what a dupe is, and a QSO outside the contest repeats nothing.
    std::vector<std::size_t> repeats(qsos.qsos.size(), COUNTS);
    if (rules.scored) {
      std::vector<dupe_candidate> candidates;
      for (std::size_t i = 0; i < qsos.qsos.size(); ++i) {
        const timed_qso& q = qsos.qsos[i];
        candidates.push_back({qsos.call_of(q), qsos.modes[q.mode], q.band, lv.time[i],
                              !off_band(i) && !off_period(i)});
      }
      repeats = dupes_by_rule(def, candidates);
    }
    for (std::size_t i = 0; i < qsos.qsos.size(); ++i) {
      const timed_qso& q = qsos.qsos[i];
      verdict& x = lv.of_qso[i];
      const auto give = [&](verdict now, std::string detail) {
        x = now;
        auto& of_log = out.details[l];
        // A second verdict for the same QSO replaces its detail instead of adding an entry, as
        // when an unchecked QSO turns out to have an invalid exchange. This keeps the one entry
        // per QSO that detail_of searches for.
        if (!of_log.empty() && of_log.back().first == i)
          of_log.back().second = std::move(detail);
        else
          of_log.emplace_back(i, std::move(detail));
      };
      if (off_band(i)) {
        const std::int64_t khz = logs[l].exchanges.khz[i];
        give(verdict::out_of_band, khz > 0 ? std::to_string(khz) + " kHz" : std::string());
        continue;
      }
      if (off_period(i)) {
        give(verdict::out_of_period, {});
        continue;
      }
      if (!rules.scored) continue;
      if (repeats[i] != COUNTS) {
        // Its counterpart, if it had one, keeps its own verdict.
        x = verdict::dupe;
        // The log index goes in the upper 32 bits and the QSO index in the lower: log 2, QSO 5
        // gives 0x200000005. check_verdicts::locate takes it apart again.
        lv.partner[i] = std::uint64_t{l} << 32 | repeats[i];
        continue;
      }
      // The matching set it aside as a dupe, so no other log was searched
      // for it: it stands unchecked.
      if (x == verdict::dupe) {
        give(verdict::unchecked, "not a dupe by the contest's rules; not matched");
        lv.partner[i] = NO_QSO;
      }
      // A verdict that already fails the QSO is kept, and its exchange is not examined.
      if (!stands(x)) continue;
      const std::string_view mode = qsos.modes[q.mode];
      const std::vector<std::string_view> received =
          exchange_fields(logs[l].exchanges.received_of(i), def.received, mode);
      bool refused = false;
      for (std::size_t f = 0; f < def.received.size() && !refused; ++f) {
        if (field_valid(def.received[f], received[f])) continue;
        refused = true;
        give(verdict::invalid_exchange,
             def.received[f].name + ": " +
                 (received[f].empty() ? "nothing" : as_utf8(received[f])) + " received");
      }
      // Unique and unchecked QSOs are done once their own exchange is valid, having no other log
      // to compare with.
      if (refused || x != verdict::matched || lv.partner[i] == NO_QSO) continue;
      std::size_t pl = 0;
      std::size_t pi = 0;
      check_verdicts::locate(lv.partner[i], pl, pi);
      const checked_log& other = logs[pl];
      // The other side is split by its own log's mode, because the mode sets how many digits a
      // joined report has.
      const std::vector<std::string_view> sent = exchange_fields(
          other.exchanges.sent_of(pi), sent_fields, other.qsos.modes[other.qsos.qsos[pi].mode]);
      std::string wrong = wrong_field(def, received, sent);
      if (!wrong.empty()) give(verdict::wrong_exchange, std::move(wrong));
    }
    if (!rules.scored) continue;
    // The score over the QSOs that stand; the others cost their penalty.
    score_totals totals;
    totals.penalised.assign(def.penalties.size(), 0);
    // Band and key of each multiplier already counted in this log. The same key on two bands
    // counts twice when it carries its band, but once for the whole contest when it carries
    // NO_BAND.
    std::set<std::pair<int, std::string>> counted;
    log_score& s = out.scores[l];
    for (std::size_t i = 0; i < qsos.qsos.size(); ++i) {
      const timed_qso& q = qsos.qsos[i];
      const verdict x = lv.of_qso[i];
      if (!stands(x)) {
        // A verdict the definition sets no penalty for gives a negative index and costs nothing.
        const int p = penalty_of(def, verdict_word(x));
        if (p >= 0) ++totals.penalised[static_cast<std::size_t>(p)];
        continue;
      }
      const std::string_view call = qsos.call_of(q);
      const std::vector<std::string_view> received =
          exchange_fields(logs[l].exchanges.received_of(i), def.received, qsos.modes[q.mode]);
      const std::int64_t points = qso_points(def, call, received);
      const auto band = static_cast<std::size_t>(static_cast<std::uint8_t>(q.band));
      totals.bands[band].points += points;
      s.points += points;
      for (multiplier_key& k : multiplier_keys(def, q.band, call, received)) {
        // The key is moved away here, so only k.band may be used below.
        if (!counted.emplace(k.band, std::move(k.key)).second) continue;
        ++s.multipliers;
        if (k.band == NO_BAND)
          ++totals.contest_multipliers;
        else
          ++totals.bands[static_cast<std::size_t>(k.band)].multipliers;
      }
    }
    for (std::size_t p = 0; p < def.penalties.size(); ++p)
      s.penalties += totals.penalised[p] * def.penalties[p].points;
    // The final score comes from the per-band totals; the sums kept in `s` are the plain totals
    // beside it.
    s.checked = contest_score(def, totals);
    s.claimed = claimed_of(logs[l].header.claimed_score);
    std::vector<cabrillo_tag> tags;
    for (const auto& [tag, value] : logs[l].header.categories) tags.push_back({tag, value});
    s.category = category_of(def, tags, as_utf8(logs[l].header.summary_category));
  }
  return out;
}

// Unchecked logs are left out. The rest go by category in the definition's order, then by higher
// checked score, then by call; full ties keep the order of `logs`.
std::vector<std::size_t> ranked_logs(const std::vector<checked_log>& logs,
                                     const contest_results& results) {
  std::vector<std::size_t> order;
  for (std::size_t l = 0; l < logs.size(); ++l)
    if (logs[l].checked) order.push_back(l);
  // "none" after every category of the definition.
  const auto place = [&](std::size_t l) {
    const int c = results.scores[l].category;
    return c < 0 ? results.categories.size() : static_cast<std::size_t>(c);
  };
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if (place(a) != place(b)) return place(a) < place(b);
    if (results.scores[a].checked != results.scores[b].checked)
      return results.scores[a].checked > results.scores[b].checked;
    return logs[a].own_call < logs[b].own_call;
  });
  return order;
}
