/*
 * Keeps the tally of QSOs that reach no sheet and words the warning lines about them. Each skip
 * function first adds to one of the four counters, then stores a place and a reason if has_room
 * allows, so the counts go on after the naming stops. skipped_place_lines later prints the stored
 * entries and works out from the counters how many QSOs they leave unnamed. A new kind of skip
 * must therefore be part of total() too, or that remainder comes out short.
 */
#include "log/skipped_qsos.h"

#include <algorithm>
#include <limits>

#include "base/shown_text.h"

namespace {

// The field as the warning quotes it: no longer than SKIPPED_TEXT_HOLD, its
// control bytes spelt out.
std::string quoted(std::string_view text) {
  // The cut is made on the raw bytes, before shown spells any out: a field of 25 bytes gives its
  // first 20, then the dots inside the closing quote.
  const bool cut = text.size() > SKIPPED_TEXT_HOLD;
  std::string q = "\"" + shown(text.substr(0, SKIPPED_TEXT_HOLD));
  return q.append(cut ? "...\"" : "\"");
}

// The limit is on entries, not QSOs: a whole run from skip_missing takes one of the three.
bool has_room(const skipped_qsos& s) { return s.name_every || s.named.size() < SKIPPED_NAMED; }

void name(skipped_qsos& s, std::int64_t place, std::int64_t through, std::string what) {
  s.named.push_back({place, through, std::move(what)});
}

void count(std::int32_t& tally) {
  // Stops at the largest value, since overflowing a signed integer is undefined.
  if (tally < std::numeric_limits<std::int32_t>::max()) ++tally;
}

}  // namespace

bool is_no_call(std::string_view call) {
  return call.empty() || call.find_first_of(" \t\r\n\x1a") != std::string_view::npos;
}

void skip_no_call(skipped_qsos& s, std::int64_t place, std::string_view call) {
  count(s.no_call);
  if (!has_room(s)) return;
  name(s, place, place,
       call.empty() ? std::string("no call")
                    : "the call " + quoted(call) + " holds a blank, a tab, a line end or a Ctrl-Z");
}

void skip_band(skipped_qsos& s, std::int64_t place, std::int64_t khz, std::string_view band) {
  count(s.unknown_band);
  if (!has_room(s)) return;
  if (khz > 0)
    name(s, place, place, std::to_string(khz) + " kHz is on no band this program knows");
  else if (!band.empty())
    name(s, place, place, quoted(band) + " names no band this program knows");
  else
    name(s, place, place, "no band or frequency");
}

void skip_band_column(skipped_qsos& s, std::int64_t place, std::string_view line,
                      std::size_t column) {
  // Guards the reads of line[column] below. This branch counts the QSO itself; the other leaves
  // that to skip_band, so neither counts it twice.
  if (line.size() <= column) {
    count(s.unknown_band);
    if (has_room(s)) name(s, place, place, "the line ends before its band column");
    return;
  }
  // The band is the word that ends in its column, or runs through it.
  std::size_t from = column + 1;
  while (from > 0 && line[from - 1] != ' ') --from;
  // In "AB  14 X" with column 5, from has walked back to 4 and to stops at 6, which gives "14".
  std::size_t to = column;
  while (to < line.size() && line[to] != ' ') ++to;
  skip_band(s, place, 0, line.substr(from, to - from));
}

void skip_band_index(skipped_qsos& s, std::int64_t place, unsigned index) {
  count(s.unknown_band);
  if (has_room(s))
    name(s, place, place,
         "band index " + std::to_string(index) + " names no band this program knows");
}

void skip_cut_short(skipped_qsos& s, std::int64_t place, std::string_view what) {
  count(s.cut_short);
  if (has_room(s)) name(s, place, place, std::string(what));
}

void skip_missing(skipped_qsos& s, std::int64_t first, std::uint64_t count) {
  // read_saved_qsos calls this even when every QSO was there, with a count of 0.
  if (count == 0) return;
  const auto room =
      static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max() - s.cut_short);
  // The parameter hides the count function here, so the sum is capped by hand: min keeps it within
  // what the counter can still hold, and the cast with it.
  s.cut_short += static_cast<std::int32_t>(std::min(count, room));
  // A run is one line however long: no memory grows with a file's count.
  if (has_room(s))
    name(s, first, first + static_cast<std::int64_t>(count) - 1,
         count == 1 ? "the file ends before this QSO does" : "the file ends before these QSOs do");
}

void skip_damaged(skipped_qsos& s, std::int64_t place, std::string_view what) {
  count(s.damaged);
  if (has_room(s)) name(s, place, place, std::string(what));
}

std::string skipped_place_lines(const std::string& log_name, const skipped_qsos& s) {
  const std::string name = shown(log_name);
  std::string lines;
  std::int64_t covered = 0;
  for (const skipped_qso& q : s.named) {
    lines.append("  ").append(name);
    if (!s.numbered)
      lines.append(":").append(std::to_string(q.place));
    else if (q.through == q.place)
      lines.append(": QSO ").append(std::to_string(q.place));
    else
      lines.append(": QSOs ")
          .append(std::to_string(q.place))
          .append(" to ")
          .append(std::to_string(q.through));
    lines.append(": ").append(q.what).append("\n");
    // A run covers all its QSOs: 6 to 10 adds 5.
    covered += q.through - q.place + 1;
  }
  const std::int64_t more = s.total() - covered;
  // The difference can be negative, as a capped counter may hold less than a named run covers;
  // then no line is added.
  if (more > 0)
    lines.append("  and ")
        .append(std::to_string(more))
        .append(" more; ")
        .append(EVERY_SKIPPED_OPTION)
        .append(" names every one\n");
  return lines;
}
