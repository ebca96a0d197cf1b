/*
 * Builds the expected bytes of a band's sheet and of its report line from plain strings.
 * model_sheet does most of the work: model_stations sorts the entries and drops repeats, model_key
 * turns each stored key back into a call, and the text grows with bare line feeds until with_cr_lf
 * converts it in one pass at the end. The caller owns column_count, which is reset only when a
 * group heading is put out.
 */
#include "sheet_model.h"

#include <algorithm>
#include <cstdio>

#include "base/band_table.h"
#include "base/shift_jis.h"

std::string model_token(std::string_view text, int n) {
  int count = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    if (i == text.size()) break;
    const std::size_t start = i;
    while (i < text.size() && text[i] != ' ') ++i;
    if (++count == n) return std::string(text.substr(start, i - start));
  }
  // Fewer than n tokens give an empty text, so an entry without a second token still compares.
  return "";
}

std::string model_key(key_rule rule, std::string_view call) {
  std::string reversed(call.rbegin(), call.rend());
  if (rule == key_rule::reversed) return reversed;
  const std::size_t lead = call.find_first_not_of('/');
  // For "QA1ABC//3/P" the slash found is at 6, the suffix starts at 8 and ends at 9, and the key
  // is "CBA1AQ/3".
  const std::size_t slash = lead == std::string_view::npos ? call.npos : call.find('/', lead);
  if (slash == std::string_view::npos) return reversed;
  std::string key(call.rend() - static_cast<std::ptrdiff_t>(slash), call.rend());
  key.push_back('/');
  // When nothing but slashes follows, the search gives npos; capped at the size, it yields an
  // empty suffix instead of an exception from substr, so "AB/" becomes "BA/".
  const std::size_t suffix = std::min(call.find_first_not_of('/', slash), call.size());
  return key.append(call.substr(suffix, call.find('/', suffix) - suffix));
}

std::vector<std::string> model_stations(std::vector<std::string> entries) {
  // std::string compares through char_traits<char>: bytes unsigned, a proper
  // prefix first.
  std::sort(entries.begin(), entries.end());
  std::vector<std::string> chosen;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // Tested first, so that entries[i + 1] is never read behind the last entry.
    const bool last = i + 1 == entries.size();
    if (last || model_token(entries[i], 1) != model_token(entries[i + 1], 1) ||
        model_token(entries[i], 2) != model_token(entries[i + 1], 2))
      chosen.push_back(entries[i]);
  }
  return chosen;
}

namespace {

std::string blanks(int count) {
  // A negative count must become zero before the cast, or it would turn into a huge size.
  return std::string(static_cast<std::size_t>(std::max(count, 0)), ' ');
}

std::string with_cr_lf(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '\n') out.push_back('\r');
    out.push_back(c);
  }
  return out;
}

}  // namespace

std::string model_sheet(const std::string& name, const std::vector<std::string>& entries,
                        const sheet_layout& layout, std::int16_t& column_count) {
  // A 16-bit product, as the layout's fields are 16-bit.
  const auto line_width = static_cast<std::int16_t>(layout.column_width * layout.per_line);
  // A line width of 80 gives 17 blanks here; a width of 40 gives -3, hence none.
  std::string sheet = blanks(line_width / 2 - 23) + ">>>>>>  DupeCheckSheet  File : ";
  if (name.size() < 12) sheet += blanks(static_cast<int>(12 - name.size()));
  sheet += name + "  <<<<<<\n";

  const std::vector<std::string> stations = model_stations(entries);
  // The first group heading of a band is never a blank's.
  unsigned char previous = ' ';
  for (const std::string& entry : stations) {
    // An empty entry falls into group 0, which differs from the starting blank and so gets a
    // heading.
    const unsigned char group = entry.empty() ? 0 : static_cast<unsigned char>(entry[0]);
    if (group != previous) {
      const std::uint16_t wide = to_full_width(group);
      sheet += "\n\n";
      sheet.push_back(static_cast<char>(wide >> 8));
      sheet.push_back(static_cast<char>(wide & 0xFF));
      sheet.push_back(':');
      // Calls follow the heading on its own line: with five per line, the sixth finds the count at
      // 5 and starts a new one.
      column_count = 0;
    } else if (column_count % layout.per_line == 0) {
      sheet += "\n   ";
    }
    const std::string key = layout.by_mode ? model_token(entry, 1) : entry;
    // Applying the rule to a key gives the call back, so the same function serves both ways.
    const std::string call = model_key(layout.key, key);
    // A call as wide as the column or wider gets no padding; the blank in front still separates it
    // from its neighbour.
    sheet += " " + call + blanks(layout.column_width - static_cast<int>(call.size()));
    column_count = static_cast<std::int16_t>(column_count + 1);
    previous = group;
  }

  char footer[64];
  std::snprintf(footer, sizeof footer, ">>>>>>      Stations  = %5d      <<<<<<\n",
                static_cast<std::int16_t>(stations.size()));
  sheet += "\n\n" + blanks(static_cast<std::int16_t>(line_width - 37) / 2) + footer;
  return with_cr_lf(sheet);
}

std::string model_band_line(int band, const std::string& name, int stations) {
  char count[32];
  std::snprintf(count, sizeof count, ",  %5d  QSO(s)", stations);
  return std::string(BANDS[band].label) + " : " + name + count;
}
