/*
 * Turns the verdicts of a finished check into text: the CSV, one report per log, the table for
 * standard output and the HTML page. The logs, their verdicts and the arrays in each share their
 * indexes, so log `l` and QSO `i` name the same QSO in all of them, and a change to one without
 * the others would mix up rows. detail_of words the detail column of the CSV, the report and the
 * page; the CSV writer spells plain "FILE:PLACE" details itself and has to arrive at the same
 * text. Where a contest is scored, the score tables come from the results functions and are set in
 * here. Text is returned or handed to `flush`, and no file is opened.
 */
#include "check/check_outputs.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cstdio>
#include <initializer_list>
#include <iterator>
#include <span>

#include "base/band_table.h"
#include "base/html_text.h"
#include "base/line_end.h"
#include "base/shift_jis_unicode.h"
#include "check/output_text.h"
#include "check/results_outputs.h"
#include "platform/cpu.h"

namespace {

// A QSO of a saved file is named by its number, "#12", any other by its line, "12". The fast path
// of write_check_csv repeats this rule in its `head`, so the two must change together.
std::string place_text(const checked_log& log, std::int64_t place) {
  // Appended, not a chain of +: GCC 12's Release build sees a false overflow there.
  std::string text(log.saved_file ? "#" : "");
  return text.append(std::to_string(place));
}

// NO_TIME gives an empty text, which leaves the time column blank. The minute of the day is split
// into hours and minutes: 125 is written as 02:05.
std::string time_text(std::int64_t minutes) {
  if (minutes == NO_TIME) return {};
  const civil_minute c = date_of_minutes(minutes);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d", c.year, c.month, c.day,
                c.minute / 60, c.minute % 60);
  return text;
}

// Where another QSO stands: "FILE:PLACE".
std::string where(const std::vector<checked_log>& logs, std::uint64_t qso) {
  // locate() fills both indexes from the one packed number. The caller must have ruled out NO_QSO,
  // as the result is used to index `logs` at once.
  std::size_t l = 0;
  std::size_t i = 0;
  check_verdicts::locate(qso, l, i);
  return logs[l].name + ":" + place_text(logs[l], logs[l].qsos.qsos[i].place);
}

// Words the detail by verdict, and the order of the tests matters: a detail from the contest's
// rules wins, then come the cases that need no counterpart, and only after those is the partner
// looked up. Verdicts with nothing to say return an empty text.
std::string detail_of(const std::vector<checked_log>& logs, const check_verdicts& v, std::size_t l,
                      std::size_t i, const contest_results* contest) {
  // A null pointer means the rules have no wording of their own for this QSO; a text that is given
  // is used even if it is empty.
  if (contest != nullptr)
    if (const std::string* given = contest->detail_of(l, i)) return *given;
  const verdict what = v.logs[l].of_qso[i];
  const std::uint64_t partner = v.logs[l].partner[i];
  if (what == verdict::unchecked && v.logs[l].time[i] == NO_TIME) return "no time";
  if (what == verdict::not_in_log && partner == NO_QSO)
    return "that log holds no QSO with " + logs[l].own_call;
  // Everything below indexes the logs by the partner, so this test has to stand before locate().
  if (partner == NO_QSO) return {};
  std::size_t pl = 0;
  std::size_t pi = 0;
  check_verdicts::locate(partner, pl, pi);
  const timed_qsos& there = logs[pl].qsos;
  // For a unique call the partner is the QSO whose call may have been meant, so its call is shown
  // and not its place.
  if (what == verdict::unique) return "possible " + std::string(there.call_of(there.qsos[pi]));
  if (what == verdict::busted) return logs[pl].own_call + " " + where(logs, partner);
  if (what != verdict::not_in_log) return where(logs, partner);
  // Only not-in-log with a counterpart gets this far: the partner is then the nearest QSO in the
  // other log. Its time is tested before the subtraction, since NO_TIME is a marker and would give
  // a meaningless distance.
  const std::int64_t at = v.logs[pl].time[pi];
  if (at == NO_TIME) return "that log's times cannot be read";
  const timed_qso& q = there.qsos[pi];
  // The distance is taken without a sign: times 100 and 130 give 30 whichever log is ahead.
  const std::int64_t apart =
      at > v.logs[l].time[i] ? at - v.logs[l].time[i] : v.logs[l].time[i] - at;
  return "nearest " + std::string(band_name(q.band)) + " " + there.modes[q.mode] + " " +
         time_text(at) + " " + where(logs, partner) + " (" + std::to_string(apart) + " min apart)";
}

// The verdicts the outputs show: the plain check's, or all that the
// contest's rules may give.
std::size_t shown_verdicts(const contest_results* contest) {
  // The number is used as the length of a prefix of VERDICTS and of log_figures::of, so the
  // verdicts shown must be the first ones in that order.
  return contest != nullptr ? contest->shown : PLAIN_VERDICT_COUNT;
}

}  // namespace

log_figures figures_of(const log_verdicts& v) {
  log_figures f;
  f.qsos = static_cast<std::int64_t>(v.of_qso.size());
  // The verdict's own value is the index, so each value must stay below VERDICT_COUNT, the size of
  // `of`.
  for (const verdict x : v.of_qso) ++f.of[static_cast<std::size_t>(x)];
  return f;
}

std::string offset_text(int minutes) {
  const std::string sign = minutes > 0 ? "+" : minutes < 0 ? "-" : "";
  // The sign is split off first, so that division and remainder work on a magnitude. -532 gives
  // "-", 8 and ":52"; -8 gives "-0:08", where the hour alone could not carry the sign.
  const int m = minutes < 0 ? -minutes : minutes;
  if (m % 60 == 0) return sign + std::to_string(m / 60);
  char rest[8];
  std::snprintf(rest, sizeof rest, ":%02d", m % 60);
  return sign + std::to_string(m / 60) + rest;
}

std::string offset_words(int minutes) {
  const std::string sign = minutes > 0 ? "+" : minutes < 0 ? "-" : "";
  const int m = minutes < 0 ? -minutes : minutes;
  // Zero ends here too, as "0 h" without a sign. Below, less than an hour drops the hours, so 8
  // gives "+8 min", while -532 gives "-8 h 52 min".
  if (m % 60 == 0) return sign + std::to_string(m / 60) + " h";
  if (m < 60) return sign + std::to_string(m) + " min";
  return sign + std::to_string(m / 60) + " h " + std::to_string(m % 60) + " min";
}

namespace {

// Appends `n`, as std::to_string writes it.
void append_number(std::string& out, std::int64_t n) {
  // The longest 64-bit number takes 20 characters with its sign. std::to_chars writes no
  // terminating zero, so the text ends at `end`.
  char digits[24];
  const auto [end, failed] = std::to_chars(digits, digits + sizeof digits, n);
  assert(failed == std::errc());
  out.append(digits, end);
}

// Appends time_text(minutes), the date spelt once for the rows of one day.
struct time_spelling {
  std::int64_t day = NO_TIME;
  char date[16] = {};  // "2026-06-06T"
  bool plain = false;  // a year of four digits: the date as it is spelt here
  civil_minute of_day;
  void append(std::string& out, std::int64_t minutes) {
    if (minutes == NO_TIME) return;
    // Rounds down, also before the epoch: minute -1 gives (-1 - 1439) / 1440 = -1, and so minute
    // 1439 of the day before. Plain division would give day 0 and a negative minute, which the
    // digits below cannot spell.
    const std::int64_t d = minutes >= 0 ? minutes / 1440 : (minutes - 1439) / 1440;
    if (d != day) {
      day = d;
      of_day = date_of_minutes(d * 1440);
      // A year in this range makes the date with its "T" exactly 11 characters, the length
      // appended below. Other years go through time_text, row by row.
      plain = of_day.year >= 1000 && of_day.year <= 9999;
      if (plain)
        std::snprintf(date, sizeof date, "%04d-%02d-%02dT", of_day.year, of_day.month, of_day.day);
    }
    if (!plain) {
      out.append(time_text(minutes));
      return;
    }
    const auto m = static_cast<int>(minutes - d * 1440);
    // Each digit is worked out alone: minute 754 gives 754 / 600 = 1, 754 / 60 % 10 = 2, 34 / 10 =
    // 3 and 34 % 10 = 4, so 12:34. This holds only for `m` from 0 to 1439, which the rounding
    // above ensures.
    const char clock[5] = {static_cast<char>('0' + m / 600), static_cast<char>('0' + m / 60 % 10),
                           ':', static_cast<char>('0' + m % 60 / 10),
                           static_cast<char>('0' + m % 10)};
    out.append(date, 11).append(clock, 5);
  }
};

// How many rows ahead a counterpart's place is asked for.
constexpr std::size_t PLACE_AHEAD = 16;

// Must ask for quotes in the same cases as csv_field: where this is true, write_check_csv removes
// the last character of csv_field's text as the closing quote.
bool needs_quotes(std::string_view field) {
  return field.find_first_of(",\"\r\n") != std::string_view::npos;
}

// What a row's detail "FILE:PLACE" is written with, of the log it names: the
// name and colon quoted as csv_field would quote the whole, and the place.
struct named_place {
  std::string head;  // the opening quote where one is needed, the name, ':', '#' for a number
  bool quoted = false;
  // A name all of ASCII, which UTF-8 spells as it stands: the detail is
  // spelt here only then.
  bool ascii = false;
  // Points into the log's own vector, so `logs` must not change while the rows are written. It
  // stays null for a log that was not checked.
  const timed_qso* qsos = nullptr;
};

}  // namespace

// Gathers the rows in one string and hands it on in parts. What repeats is prepared ahead: the
// places of all logs once, the quoted name, own call and modes once per log, and the date once per
// run of rows of one day.
void write_check_csv(const std::vector<checked_log>& logs, const check_verdicts& v,
                     const std::function<void(std::string&)>& flush,
                     const contest_results* contest) {
  std::string out = "log,place,own_call,call,band,mode,time,verdict,detail";
  out.append(LINE_END);
  // A place a row's detail names, its log looked up once.
  std::vector<named_place> places(logs.size());
  // Filled for all logs before the first row is written, because a row may name a log that comes
  // later in the list. A log not checked keeps its defaults, which send a detail naming it to
  // detail_of.
  for (std::size_t l = 0; l < logs.size(); ++l) {
    if (!logs[l].checked) continue;
    named_place& p = places[l];
    const std::string_view n = logs[l].name;
    p.ascii = std::all_of(n.begin(), n.end(), [](char c) { return (c & 0x80) == 0; });
    p.quoted = needs_quotes(logs[l].name);
    if (p.quoted) {
      // A name `a,b.log` becomes `"a,b.log"` and loses its last quote; with the colon and place 12
      // the row then reads `"a,b.log:12"`, the closing quote being added after the number.
      csv_field(p.head, logs[l].name);
      p.head.pop_back();
    } else {
      p.head = logs[l].name;
    }
    p.head.append(logs[l].saved_file ? ":#" : ":");
    p.qsos = logs[l].qsos.qsos.data();
  }
  std::string detail;
  std::vector<std::string> modes;
  time_spelling spelt;
  for (std::size_t l = 0; l < logs.size(); ++l) {
    if (!logs[l].checked) continue;
    const timed_qsos& qsos = logs[l].qsos;
    const log_verdicts& lv = v.logs[l];
    // What every row of the log starts with, its own call and its modes, quoted once.
    std::string name;
    std::string own;
    csv_field(name, as_utf8(logs[l].name));
    name.push_back(',');
    csv_field(own, logs[l].own_call);
    own.push_back(',');
    // The vector is reused from log to log. csv_field appends, so every string must be emptied
    // here or a mode would carry the text of the last log's mode in front.
    modes.assign(qsos.modes.size(), {});
    for (std::size_t m = 0; m < modes.size(); ++m) {
      csv_field(modes[m], as_utf8(qsos.modes[m]));
      modes[m].push_back(',');
    }
    const std::string_view place_mark = logs[l].saved_file ? "#" : "";
    for (std::size_t i = 0; i < qsos.qsos.size(); ++i) {
      // The counterparts stand anywhere among the contest's QSOs: each is
      // asked for some rows ahead, so that the row finds it at hand.
      if (i + PLACE_AHEAD < qsos.qsos.size() && lv.partner[i + PLACE_AHEAD] != NO_QSO) {
        std::size_t pl = 0;
        std::size_t pi = 0;
        check_verdicts::locate(lv.partner[i + PLACE_AHEAD], pl, pi);
        // This only warms the cache and changes no output. The null test keeps the address from
        // being formed for a log without a table of places.
        if (places[pl].qsos != nullptr) prefetch(places[pl].qsos + pi);
      }
      const timed_qso& q = qsos.qsos[i];
      out.append(name).append(place_mark);
      append_number(out, q.place);
      out.push_back(',');
      out.append(own);
      const std::string_view call = qsos.call_of(q);
      // A call without a high bit in any byte is written as it stands, which spares the conversion
      // and its temporary string.
      if (std::all_of(call.begin(), call.end(), [](char c) { return (c & 0x80) == 0; }))
        csv_field(out, call);
      else
        csv_field(out, utf8_of_shift_jis(call));
      out.push_back(',');
      out.append(band_name(q.band)).push_back(',');
      out.append(modes[q.mode]);
      spelt.append(out, lv.time[i]);
      out.push_back(',');
      const verdict what = lv.of_qso[i];
      out.append(verdict_word(what)).push_back(',');
      const std::uint64_t partner = lv.partner[i];
      std::size_t pl = 0;
      std::size_t pi = 0;
      // For NO_QSO these indexes mean nothing. The condition below therefore tests the partner
      // first, before it looks at places[pl].
      check_verdicts::locate(partner, pl, pi);
      // The detail that names only where its counterpart stands, as detail_of
      // spells it, where the contest's rules give none of their own.
      if (partner != NO_QSO && places[pl].ascii &&
          (what == verdict::matched || what == verdict::dupe || what == verdict::wrong_band ||
           what == verdict::wrong_mode) &&
          (contest == nullptr || contest->detail_of(l, i) == nullptr)) {
        // Gives what where() gives, such as "b.log:12" or "b.log:#12", without building temporary
        // strings. The verdicts listed above must be ones for which detail_of returns where()
        // alone.
        const named_place& p = places[pl];
        out.append(p.head);
        append_number(out, p.qsos[pi].place);
        if (p.quoted) out.push_back('"');
      } else {
        // A detail may name a call as the other log keeps it: UTF-8, as the calls.
        detail = as_utf8(detail_of(logs, v, l, i, contest));
        csv_field(out, detail);
      }
      out.append(LINE_END);
      // Tested only between rows, so a part ends with a whole row and may pass CSV_PART by part of
      // one. `flush` must empty the string, or the same rows would be handed on again.
      if (out.size() >= CSV_PART) flush(out);
    }
  }
  // Hands on what is left after the last full part; with no rows at all this is the header row,
  // and it may also be an empty string.
  flush(out);
}

std::string report_name(const std::string& own_call) {
  std::string name = own_call;
  // A separator such as '/' must not reach the path the name is joined to: "A/1" gives "A_1.CHK".
  // Different calls can end in the same name, "A/1" and "A-1" for example, and write_file then
  // keeps the later report.
  for (char& c : name)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) c = '_';
  return name + ".CHK";
}

// Writes the figures, the score where there is one, the meaning of each verdict and then the QSOs
// not matched. The blocks of figures share one column width, so that width is settled before the
// first of them.
std::string check_report(const std::vector<checked_log>& logs, const check_verdicts& v,
                         std::size_t l, const contest_results* contest) {
  // Only a checked log has verdicts to report.
  assert(l < logs.size() && l < v.logs.size() && logs[l].checked);
  const checked_log& log = logs[l];
  const log_figures f = figures_of(v.logs[l]);
  std::string out = "Check of " + log.name + ", the log of " + log.own_call;
  out.append(LINE_END).append(LINE_END);
  const std::span<const verdict_row> shown(VERDICTS, shown_verdicts(contest));
  // The plain check's labels stand in 14 columns; a longer verdict's word
  // widens them, two blanks behind it.
  std::size_t width = 14;
  for (const verdict_row& r : shown) width = std::max(width, r.word.size() + 2);
  const auto figure = [&](std::string_view label, const std::string& value) {
    pad(out, label, width);
    out.append(value).append(LINE_END);
  };
  figure("QSOs", std::to_string(f.qsos));
  for (const verdict_row& r : shown)
    figure(r.word, std::to_string(f.of[static_cast<std::size_t>(r.what)]));
  // QSOs the reader skipped and those dropped as too long are counted together, as check_page
  // does. Neither kind is part of the "QSOs" figure, which counts verdicts.
  figure("not read", std::to_string(log.skipped.total() + log.qsos.too_long));
  figure("clock offset", offset_words(v.logs[l].offset));
  out.append(LINE_END);
  if (contest != nullptr && contest->scored) {
    out.append(score_block(*contest, l, width));
    out.append(LINE_END);
  }
  // What each verdict means, where the participant reads the figures.
  figure("verdict", "what it means");
  for (const verdict_row& r : shown) figure(r.word, std::string(r.meaning));
  out.append(LINE_END);
  // Each field padded to its column's width and a blank behind it; a longer
  // one pushes the rest of its line along.
  const auto line = [&](std::initializer_list<std::string_view> fields) {
    // Six widths for seven fields: the detail comes last and is appended without padding, so a
    // long one is not held to a column.
    constexpr std::size_t WIDTHS[] = {7, 12, 7, 5, 16, 11};
    std::size_t c = 0;
    for (const std::string_view f : fields) {
      if (c < std::size(WIDTHS)) {
        pad(out, f, WIDTHS[c++]);
        out.push_back(' ');
      } else {
        out.append(f);
      }
    }
    // A row without a detail ends in the padding of the verdict column; it is trimmed before the
    // line end goes on.
    trim_line_end(out);
    out.append(LINE_END);
  };
  line({"place", "call", "band", "mode", "time", "verdict", "detail"});
  const timed_qsos& qsos = log.qsos;
  for (std::size_t i = 0; i < qsos.qsos.size(); ++i) {
    if (v.logs[l].of_qso[i] == verdict::matched) continue;
    const timed_qso& q = qsos.qsos[i];
    // The fields are views into temporary strings, which live until this whole call ends. `line`
    // may copy from them but must not keep them.
    line({place_text(log, q.place), as_utf8(qsos.call_of(q)), band_name(q.band),
          as_utf8(qsos.modes[q.mode]), time_text(v.logs[l].time[i]),
          verdict_word(v.logs[l].of_qso[i]), as_utf8(detail_of(logs, v, l, i, contest))});
  }
  return out;
}

namespace {

// The columns of the table and of the check page: the QSOs, one a verdict in
// the verdicts' order, then the clock offset.
constexpr std::size_t QSOS_COLUMN = 0;
constexpr std::size_t FIRST_VERDICT_COLUMN = 1;
// Stands behind the columns of all verdicts, even where fewer are shown. Whoever walks HEADINGS
// must skip the gap between the last verdict shown and this column.
constexpr std::size_t OFFSET_COLUMN = FIRST_VERDICT_COLUMN + VERDICT_COUNT;
constexpr std::array<std::string_view, OFFSET_COLUMN + 1> HEADINGS = [] {
  std::array<std::string_view, OFFSET_COLUMN + 1> headings{};
  headings[QSOS_COLUMN] = "QSOs";
  // The heading of column x comes from VERDICTS[x], while the rows print of[x], which is counted
  // by the verdict's value. VERDICTS must therefore list the verdicts in the order of their
  // values.
  for (std::size_t x = 0; x < VERDICT_COUNT; ++x)
    headings[FIRST_VERDICT_COLUMN + x] = VERDICTS[x].word;
  headings[OFFSET_COLUMN] = "offset";
  return headings;
}();

void table_row(std::string& out, std::string_view call, const log_figures& f,
               const std::string& offset, std::size_t verdicts) {
  pad(out, call, 12);
  const auto column = [&](std::size_t c, const std::string& value) {
    out.append("  ");
    // The same width as check_table gives the heading: at least 6, or the heading's length if
    // longer. "QSOs" gets 6, a heading of 10 letters gets 10; the two places must agree or the
    // columns drift apart.
    pad_left(out, value, HEADINGS[c].size() > 6 ? HEADINGS[c].size() : 6);
  };
  column(QSOS_COLUMN, std::to_string(f.qsos));
  for (std::size_t x = 0; x < verdicts; ++x)
    column(FIRST_VERDICT_COLUMN + x, std::to_string(f.of[x]));
  column(OFFSET_COLUMN, offset);
  trim_line_end(out);
  out.push_back('\n');
}

}  // namespace

std::string check_table(const std::vector<checked_log>& logs, const check_verdicts& v,
                        const contest_results* contest) {
  // A scored contest has a table of its own, which replaces this one entirely.
  if (contest != nullptr && contest->scored) return results_table(logs, v, *contest);
  const std::size_t verdicts = shown_verdicts(contest);
  std::string out;
  pad(out, "call", 12);
  for (std::size_t c = 0; c < HEADINGS.size(); ++c) {
    if (c >= FIRST_VERDICT_COLUMN + verdicts && c != OFFSET_COLUMN) continue;
    const std::string_view h = HEADINGS[c];
    out.append("  ");
    pad_left(out, h, h.size() > 6 ? h.size() : 6);
  }
  out.push_back('\n');
  log_figures total;
  for (std::size_t l = 0; l < logs.size(); ++l) {
    if (!logs[l].checked) continue;
    const log_figures f = figures_of(v.logs[l]);
    total.qsos += f.qsos;
    // All verdicts are summed, also those not shown; table_row prints only the first `verdicts` of
    // them.
    for (std::size_t x = 0; x < VERDICT_COUNT; ++x) total.of[x] += f.of[x];
    table_row(out, logs[l].own_call, f, offset_text(v.logs[l].offset), verdicts);
  }
  // Offsets do not add up, so the total row passes an empty one, and table_row trims the blanks it
  // leaves.
  table_row(out, "total", total, "", verdicts);
  return out;
}

namespace {

constexpr std::string_view PAGE_STYLE = R"(body { font-family: sans-serif; margin: 1.5rem; }
table { border-collapse: collapse; margin: .5rem 0 1rem; }
th, td { border: 1px solid #999; padding: .1rem .4rem; text-align: left; }
td.n { text-align: right; }
tr.total td { font-weight: bold; }
@media print { section { break-before: page; } a { color: inherit; text-decoration: none; } }
)";

// `number` chooses only the right-aligned class; the text is escaped either way, so callers pass
// it raw and must not escape it themselves.
void page_cell(std::string& out, std::string_view text, bool number) {
  out.append(number ? "<td class=\"n\">" : "<td>");
  append_html_text(out, text);
  out.append("</td>");
}

// Section 0 stands for the total row, which is bold and has no link. The logs count from 1, and
// each links to the section with its number.
void page_row(std::string& out, const std::string& call, std::size_t section, const log_figures& f,
              const std::string& offset, std::size_t verdicts) {
  out.append(section == 0 ? "<tr class=\"total\"><td>" : "<tr><td>");
  if (section != 0) out.append("<a href=\"#log-").append(std::to_string(section)).append("\">");
  append_html_text(out, as_utf8(call));
  if (section != 0) out.append("</a>");
  out.append("</td>");
  page_cell(out, std::to_string(f.qsos), true);
  for (std::size_t x = 0; x < verdicts; ++x) page_cell(out, std::to_string(f.of[x]), true);
  page_cell(out, offset, true);
  out.append("</tr>\n");
}

}  // namespace

std::string check_page(const std::vector<checked_log>& logs, const check_verdicts& v,
                       const contest_results* contest) {
  const std::size_t verdicts = shown_verdicts(contest);
  const bool scored = contest != nullptr && contest->scored;
  std::size_t checked = 0;
  // Counted ahead because the title, which opens the page, names the number of logs.
  for (const checked_log& l : logs) checked += l.checked ? 1 : 0;
  const std::string title =
      "Check of " + std::to_string(checked) + (checked == 1 ? " log" : " logs");
  std::string out = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\"/>\n";
  out.append("<title>").append(title).append("</title>\n<style>\n").append(PAGE_STYLE);
  out.append("</style>\n</head>\n<body>\n<h1>").append(title).append("</h1>\n");
  if (scored) {
    out.append(results_page_table(logs, v, *contest));
  } else {
    out.append("<table>\n<thead>\n<tr><th>call</th>");
    for (std::size_t c = 0; c < HEADINGS.size(); ++c)
      if (c < FIRST_VERDICT_COLUMN + verdicts || c == OFFSET_COLUMN)
        out.append("<th>").append(HEADINGS[c]).append("</th>");
    // The table's parts written out, as an HTML reader would imply them: an
    // XML reader then sees the same elements.
    out.append("</tr>\n</thead>\n<tbody>\n");
    log_figures total;
    // Rises once per checked log, as the second loop below does. Both loops must pass over the
    // same logs in the same order, or a link such as "#log-3" would lead to another log's section.
    std::size_t section = 0;
    for (std::size_t l = 0; l < logs.size(); ++l) {
      if (!logs[l].checked) continue;
      const log_figures f = figures_of(v.logs[l]);
      total.qsos += f.qsos;
      for (std::size_t x = 0; x < VERDICT_COUNT; ++x) total.of[x] += f.of[x];
      page_row(out, logs[l].own_call, ++section, f, offset_text(v.logs[l].offset), verdicts);
    }
    page_row(out, "total", 0, total, "", verdicts);
    out.append("</tbody>\n</table>\n");
  }
  out.append(
      "<table>\n<thead>\n<tr><th>verdict</th><th>what it means</th></tr>\n</thead>\n<tbody>\n");
  for (const verdict_row& r : std::span<const verdict_row>(VERDICTS, verdicts)) {
    out.append("<tr><td>").append(r.word).append("</td><td>");
    append_html_text(out, r.meaning);
    out.append("</td></tr>\n");
  }
  out.append("</tbody>\n</table>\n");
  // Starts afresh to give the ids the table's links point to. If logs 1 and 3 of three are
  // checked, they become "log-1" and "log-2" in both places.
  std::size_t section = 0;
  for (std::size_t l = 0; l < logs.size(); ++l) {
    const checked_log& log = logs[l];
    if (!log.checked) continue;
    out.append("<section id=\"log-").append(std::to_string(++section)).append("\">\n<h2>");
    append_html_text(out, as_utf8(log.own_call));
    out.append(": ");
    append_html_text(out, as_utf8(log.name));
    out.append("</h2>\n<p>Clock offset ").append(offset_words(v.logs[l].offset));
    out.append("; QSOs not read: ")
        .append(std::to_string(log.skipped.total() + log.qsos.too_long))
        .append(".</p>\n");
    if (scored) out.append(results_page_score(*contest, l));
    out.append(
        "<table>\n<thead>\n<tr><th>place</th><th>call</th><th>band</th>"
        "<th>mode</th><th>time</th><th>verdict</th><th>detail</th></tr>\n</thead>\n"
        "<tbody>\n");
    const timed_qsos& qsos = log.qsos;
    for (std::size_t i = 0; i < qsos.qsos.size(); ++i) {
      // Matched QSOs appear only in the figures, so a log with nothing else gets a table with a
      // heading and no rows.
      if (v.logs[l].of_qso[i] == verdict::matched) continue;
      const timed_qso& q = qsos.qsos[i];
      out.append("<tr>");
      page_cell(out, place_text(log, q.place), true);
      page_cell(out, as_utf8(qsos.call_of(q)), false);
      page_cell(out, band_name(q.band), false);
      page_cell(out, as_utf8(qsos.modes[q.mode]), false);
      page_cell(out, time_text(v.logs[l].time[i]), false);
      page_cell(out, verdict_word(v.logs[l].of_qso[i]), false);
      page_cell(out, as_utf8(detail_of(logs, v, l, i, contest)), false);
      out.append("</tr>\n");
    }
    out.append("</tbody>\n</table>\n</section>\n");
  }
  out.append("</body>\n</html>\n");
  return out;
}
