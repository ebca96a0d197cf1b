/*
 * Walks each band's entries side by side with their places and keeps, per band, a map from station
 * to where it was first worked. A repeat becomes a finished message, and the messages of all bands
 * are then sorted together into log order. The map starts empty for each band, so a station worked
 * on two bands is no duplicate.
 */
#include "sheet/dupe_list.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "base/tokens.h"

namespace {

struct found_dupe {
  // Sort key only; the place shown in the text comes from `where`.
  std::int64_t order;
  std::string line;
};

std::string place_text(const dupe_naming& naming, std::int64_t where) {
  return std::string(naming.numbered ? "#" : "").append(std::to_string(where));
}

}  // namespace

std::vector<std::string> dupe_lines(const std::array<band_file, BAND_COUNT>& bands, int count,
                                    const qso_places& places, const dupe_naming& naming) {
  std::vector<found_dupe> found;
  for (int b = 0; b < count; ++b) {
    const band_file& band = bands[static_cast<std::size_t>(b)];
    const std::vector<qso_place>& where = places.of_band[static_cast<std::size_t>(b)];
    if (band.lines == 0 || band.lines > static_cast<std::int32_t>(MAX_LINE)) continue;
    const std::vector<std::string> entries = entries_of(band);
    // A station is its call key and its mode, as the sheet tells them apart.
    std::unordered_map<std::string, std::int64_t> first_place;
    for (std::size_t i = 0; i < entries.size() && i < where.size(); ++i) {
      const std::string_view key = nth_token(entries[i], 1);
      const std::string_view mode = nth_token(entries[i], 2);
      std::string station(key);
      // The zero byte keeps "AB" with mode "C" apart from "A" with mode "BC".
      station.append(1, '\0').append(mode);
      // An existing place is not replaced, so a third QSO also points to the first one, not the
      // second.
      const auto [at, first] = first_place.try_emplace(std::move(station), where[i].where);
      if (first) continue;
      std::string line = naming.log_name;
      line.append(":").append(place_text(naming, where[i].where)).append(": ");
      line.append(call_of_key(naming.key, key)).append(" on ").append(band_name(b));
      if (naming.by_mode && !mode.empty()) line.append(" ").append(mode);
      line.append(" worked before at ")
          .append(naming.numbered ? "" : "line ")
          .append(place_text(naming, at->second));
      found.push_back({where[i].order, std::move(line)});
    }
  }
  // The sort is not stable: messages with equal `order` may come out either way round.
  std::sort(found.begin(), found.end(),
            [](const found_dupe& a, const found_dupe& b) { return a.order < b.order; });
  std::vector<std::string> lines;
  lines.reserve(found.size());
  for (found_dupe& d : found) lines.push_back(std::move(d.line));
  return lines;
}
