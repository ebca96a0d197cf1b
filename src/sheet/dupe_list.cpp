#include "sheet/dupe_list.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

#include "base/band_table.h"

namespace {

std::string place_text(const dupe_naming& naming, std::int64_t where) {
  return std::string(naming.numbered ? "#" : "").append(std::to_string(where));
}

}  // namespace

void dupe_finder::before_sheet(const band_file& file) {
  written_.assign(file.records.begin(), file.records.end());
}

void dupe_finder::after_sheet(int b, const band_file& file, const std::vector<qso_place>& where,
                              const sheet_listing& listing) {
  const std::vector<listed_station>& stations = listing.stations;
  // Where each station was first worked, once it was.
  std::vector<std::optional<std::int64_t>> first(stations.size());
  record_text scratch;
  for (std::size_t i = 0; i < written_.size() && i < where.size(); ++i) {
    // Stations stand in the sheet's order, each ending at its last entry:
    // an entry's is the first whose last entry does not sort before it.
    const std::string_view entry = entry_text(file, written_[i], scratch);
    const auto at = std::lower_bound(
        stations.begin(), stations.end(), entry,
        [](const listed_station& s, std::string_view e) { return std::string_view(s.last) < e; });
    if (at == stations.end()) continue;
    std::optional<std::int64_t>& seen = first[static_cast<std::size_t>(at - stations.begin())];
    if (!seen) {
      seen = where[i].where;
      continue;
    }
    std::string line = naming_.log_name;
    line.append(":").append(place_text(naming_, where[i].where)).append(": ");
    line.append(at->call).append(" on ").append(band_name(b));
    if (naming_.by_mode && !at->mode.empty()) line.append(" ").append(at->mode);
    line.append(" worked before at ")
        .append(naming_.numbered ? "" : "line ")
        .append(place_text(naming_, *seen));
    found_.push_back({where[i].order, std::move(line)});
  }
  written_.clear();
}

std::vector<std::string> dupe_finder::lines() {
  std::stable_sort(found_.begin(), found_.end(),
                   [](const found_dupe& a, const found_dupe& b) { return a.order < b.order; });
  std::vector<std::string> lines;
  lines.reserve(found_.size());
  for (found_dupe& d : found_) lines.push_back(std::move(d.line));
  found_.clear();
  return lines;
}
