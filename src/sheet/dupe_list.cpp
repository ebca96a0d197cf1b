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

void dupe_finder::after_sheet(int b, band_file& file, const std::vector<qso_place>& where,
                              sheet_listing& listing) {
  std::vector<listed_station>& stations = listing.stations;
  // Where each station was first worked, once it was, and its name in the
  // list once it is worked again.
  struct station_seen {
    std::optional<std::int64_t> first;
    std::optional<std::uint32_t> name;
  };
  std::vector<station_seen> seen(stations.size());
  // The duplicates of this band, each first with its station's index.
  const std::size_t first_found = list_.found.size();
  record_text scratch;
  record_text last_scratch;
  for (std::size_t i = 0; i < written_.size() && i < where.size(); ++i) {
    // Stations stand in the sheet's order, each ending at its last entry:
    // an entry's is the first whose last entry does not sort before it.
    const std::string_view entry = entry_text(file, written_[i], scratch);
    const auto at = std::lower_bound(stations.begin(), stations.end(), entry,
                                     [&](const listed_station& s, std::string_view e) {
                                       return entry_text(file, s.last, last_scratch) < e;
                                     });
    if (at == stations.end()) continue;
    const auto station = static_cast<std::uint32_t>(at - stations.begin());
    if (!seen[station].first) {
      seen[station].first = where[i].where;
      continue;
    }
    list_.found.push_back({where[i].order, where[i].where, *seen[station].first, b, station});
  }
  written_.clear();
  // Named once every entry has found its station: a station of a long entry
  // takes its name from the entry, which goes then, so that the band never
  // holds a long call twice; its listing keeps the name too, for the page.
  for (std::size_t f = first_found; f < list_.found.size(); ++f) {
    found_dupe& d = list_.found[f];
    std::optional<std::uint32_t>& name = seen[d.name].name;
    if (!name) {
      listed_station& s = stations[d.name];
      name = static_cast<std::uint32_t>(list_.names.size());
      list_.names.push_back(name_of(file, layout_, s));
      if (!s.spelt) {
        std::string().swap(file.long_entries[s.last.high]);
        s.call = list_.names.back().call;
        s.mode = list_.names.back().mode;
        s.spelt = true;
      }
    }
    d.name = *name;
  }
}

dupe_list dupe_finder::found() {
  std::stable_sort(list_.found.begin(), list_.found.end(),
                   [](const found_dupe& a, const found_dupe& b) { return a.order < b.order; });
  dupe_list list = {list_.naming, std::move(list_.names), std::move(list_.found)};
  list_.names.clear();
  list_.found.clear();
  return list;
}

void append_dupe_line(const dupe_list& list, std::size_t i, const dupe_words& words,
                      std::string& to) {
  const found_dupe& d = list.found[i];
  const station_name& name = list.names[d.name];
  to.append(list.naming.log_name).append(":").append(place_text(list.naming, d.where)).append(": ");
  to.append(name.call).append(words.on).append(band_name(d.band));
  if (list.naming.by_mode && !name.mode.empty()) to.append(" ").append(name.mode);
  const bool numbered = list.naming.numbered;
  to.append(numbered ? words.before_number : words.before_line)
      .append(place_text(list.naming, d.seen))
      .append(numbered ? words.after_number : words.after_line);
}

std::size_t dupe_text_size(const dupe_list& list) {
  std::size_t size = 0;
  std::string line;
  for (std::size_t i = 0; i < list.found.size(); ++i) {
    line.clear();
    append_dupe_line(list, i, ENGLISH_DUPE_WORDS, line);
    size += line.size() + 1;
  }
  return size;
}
