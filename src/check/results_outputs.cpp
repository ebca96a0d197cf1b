/*
 * Renders a contest check's scores as a plain text table, a CSV file, a report block and HTML. The
 * three tables take their rows from ranked_logs and count each log's verdicts with figures_of. The
 * text table and the page's also share ranks_of, heading and figures_text, which keeps their
 * columns alike. Logs, verdicts and scores are all read by the same log index, so the three must
 * describe the same list of logs. How many verdict columns appear is set by results.shown.
 */
#include "check/results_outputs.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

#include "base/html_text.h"
#include "base/line_end.h"
#include "check/check_outputs.h"
#include "check/output_text.h"

namespace {

// `none` stands for a log that claimed nothing, and each output passes its own: "-" in the tables,
// an empty field in the CSV, "none" in the report and the page's paragraph. A claim of 0 still
// prints as 0.
std::string claimed_text(const log_score& s, std::string_view none) {
  return s.claimed ? std::to_string(*s.claimed) : std::string(none);
}

// The figures of a row after its rank, call and category, in the headings'
// order: QSOs, points, multipliers, claimed, checked, each verdict.
constexpr std::array<std::string_view, 5> SCORE_HEADINGS = {"QSOs", "points", "mults", "claimed",
                                                            "checked"};

// Each log's rank within its category, in the order ranked_logs gives.
std::vector<std::size_t> ranks_of(const std::vector<std::size_t>& order,
                                  const contest_results& results) {
  std::vector<std::size_t> ranks;
  // The order keeps a category's logs together, so a change of category restarts the count:
  // categories 0, 0, 1 get ranks 1, 2, 1. Logs with equal scores still get different ranks.
  for (std::size_t x = 0; x < order.size(); ++x)
    ranks.push_back(x > 0 && results.scores[order[x]].category ==
                                 results.scores[order[x - 1]].category
                        ? ranks.back() + 1
                        : 1);
  return ranks;
}

std::vector<std::string> figures_text(const log_figures& f, const log_score* s,
                                      std::size_t verdicts) {
  std::vector<std::string> out = {std::to_string(f.qsos)};
  if (s != nullptr) {
    out.push_back(std::to_string(s->points));
    out.push_back(std::to_string(s->multipliers));
    out.push_back(claimed_text(*s, "-"));
    out.push_back(std::to_string(s->checked));
  } else {
    // The total row has no score; four blanks in place of points, multipliers, claimed and checked
    // keep its verdict counts under their headings.
    out.insert(out.end(), 4, std::string());
  }
  for (std::size_t x = 0; x < verdicts; ++x) out.push_back(std::to_string(f.of[x]));
  return out;
}

// Columns 0 to 4 are the score figures and the verdicts follow, so column 5 is VERDICTS[0].
// figures_text must keep the same order.
std::string_view heading(std::size_t c) {
  return c < SCORE_HEADINGS.size() ? SCORE_HEADINGS[c] : VERDICTS[c - SCORE_HEADINGS.size()].word;
}

}  // namespace

std::string results_table(const std::vector<checked_log>& logs, const check_verdicts& v,
                          const contest_results& results) {
  const std::vector<std::size_t> order = ranked_logs(logs, results);
  const std::vector<std::size_t> ranks = ranks_of(order, results);
  std::size_t category_width = 8;
  for (const std::size_t l : order)
    category_width = std::max(category_width, results.category_name(results.scores[l]).size());
  std::string out;
  const auto row = [&](std::string_view rank, std::string_view call, std::string_view category,
                       const std::vector<std::string>& figures) {
    pad_left(out, rank, 4);
    out.append("  ");
    pad(out, call, 12);
    out.append("  ");
    pad(out, category, category_width);
    for (std::size_t c = 0; c < figures.size(); ++c) {
      out.append("  ");
      // The heading row goes through the same widths, so "QSOs" gets 6 places like the numbers
      // below it. A longer figure is not cut.
      pad_left(out, figures[c], std::max<std::size_t>(heading(c).size(), 6));
    }
    trim_line_end(out);
    out.push_back('\n');
  };
  std::vector<std::string> headings;
  for (std::size_t c = 0; c < SCORE_HEADINGS.size() + results.shown; ++c)
    headings.emplace_back(heading(c));
  row("rank", "call", "category", headings);
  log_figures total;
  for (std::size_t x = 0; x < order.size(); ++x) {
    const std::size_t l = order[x];
    const log_figures f = figures_of(v.logs[l]);
    total.qsos += f.qsos;
    // Every verdict is summed, shown or not; figures_text later takes the first results.shown of
    // them.
    for (std::size_t y = 0; y < VERDICT_COUNT; ++y) total.of[y] += f.of[y];
    row(std::to_string(ranks[x]), logs[l].own_call, results.category_name(results.scores[l]),
        figures_text(f, &results.scores[l], results.shown));
  }
  row("", "total", "", figures_text(total, nullptr, results.shown));
  return out;
}

std::string results_csv(const std::vector<checked_log>& logs, const check_verdicts& v,
                        const contest_results& results) {
  // The header and the row code below each spell out the column order, which differs from the
  // table's: claimed and checked come before the QSO count. A column added to one needs the same
  // place in the other.
  std::string out = "call,category,claimed,checked,qsos,points,multipliers";
  for (const verdict_row& r : std::span<const verdict_row>(VERDICTS, results.shown))
    out.append(",").append(r.word);
  out.append(",log").append(LINE_END);
  for (const std::size_t l : ranked_logs(logs, results)) {
    const log_score& s = results.scores[l];
    const log_figures f = figures_of(v.logs[l]);
    csv_field(out, as_utf8(logs[l].own_call));
    out.push_back(',');
    csv_field(out, results.category_name(s));
    out.append(",").append(claimed_text(s, ""));
    out.append(",").append(std::to_string(s.checked));
    out.append(",").append(std::to_string(f.qsos));
    out.append(",").append(std::to_string(s.points));
    out.append(",").append(std::to_string(s.multipliers));
    for (std::size_t x = 0; x < results.shown; ++x) out.append(",").append(std::to_string(f.of[x]));
    out.push_back(',');
    csv_field(out, as_utf8(logs[l].name));
    out.append(LINE_END);
  }
  return out;
}

// The longest labels have 13 letters, so `width` must be at least 14 to leave a blank before their
// values.
std::string score_block(const contest_results& results, std::size_t log, std::size_t width) {
  const log_score& s = results.scores[log];
  std::string out;
  const auto figure = [&](std::string_view label, std::string_view value) {
    pad(out, label, width);
    out.append(value).append(LINE_END);
  };
  figure("category", results.category_name(s));
  figure("QSO points", std::to_string(s.points));
  figure("multipliers", std::to_string(s.multipliers));
  figure("penalties", std::to_string(s.penalties));
  figure("checked score", std::to_string(s.checked));
  figure("claimed score", claimed_text(s, "none"));
  return out;
}

std::string results_page_table(const std::vector<checked_log>& logs, const check_verdicts& v,
                               const contest_results& results) {
  const std::vector<std::size_t> order = ranked_logs(logs, results);
  const std::vector<std::size_t> ranks = ranks_of(order, results);
  // The sections stand in the order the logs were given.
  std::vector<std::size_t> section(logs.size(), 0);
  // Only checked logs are numbered, from 1: if the second of three is unchecked, the numbers are
  // 1, 0, 2. The links below point to #log-N by them, so the page's sections must be numbered the
  // same way.
  std::size_t n = 0;
  for (std::size_t l = 0; l < logs.size(); ++l)
    if (logs[l].checked) section[l] = ++n;
  std::string out = "<table>\n<thead>\n<tr><th>rank</th><th>call</th><th>category</th>";
  for (std::size_t c = 0; c < SCORE_HEADINGS.size() + results.shown; ++c)
    out.append("<th>").append(heading(c)).append("</th>");
  out.append("</tr>\n</thead>\n<tbody>\n");
  // Ends the row too, so it has to be the last call for each row. The figures need no escaping:
  // figures_text makes them of numbers, "-" or nothing.
  const auto cells = [&](const std::vector<std::string>& figures) {
    for (const std::string& f : figures) out.append("<td class=\"n\">").append(f).append("</td>");
    out.append("</tr>\n");
  };
  log_figures total;
  for (std::size_t x = 0; x < order.size(); ++x) {
    const std::size_t l = order[x];
    const log_figures f = figures_of(v.logs[l]);
    total.qsos += f.qsos;
    for (std::size_t y = 0; y < VERDICT_COUNT; ++y) total.of[y] += f.of[y];
    out.append("<tr><td class=\"n\">").append(std::to_string(ranks[x])).append("</td><td>");
    out.append("<a href=\"#log-").append(std::to_string(section[l])).append("\">");
    append_html_text(out, as_utf8(logs[l].own_call));
    out.append("</a></td><td>");
    append_html_text(out, results.category_name(results.scores[l]));
    out.append("</td>");
    cells(figures_text(f, &results.scores[l], results.shown));
  }
  out.append("<tr class=\"total\"><td></td><td>total</td><td></td>");
  cells(figures_text(total, nullptr, results.shown));
  out.append("</tbody>\n</table>\n");
  return out;
}

// Gives the figures of score_block as one sentence.
std::string results_page_score(const contest_results& results, std::size_t log) {
  const log_score& s = results.scores[log];
  std::string out = "<p>Category ";
  append_html_text(out, results.category_name(s));
  out.append(": ")
      .append(std::to_string(s.points))
      .append(" QSO points, ")
      .append(std::to_string(s.multipliers))
      .append(" multipliers, ")
      .append(std::to_string(s.penalties))
      .append(" off in penalties; checked score ")
      .append(std::to_string(s.checked))
      .append(", claimed ")
      .append(claimed_text(s, "none"))
      .append(".</p>\n");
  return out;
}
