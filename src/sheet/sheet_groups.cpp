#include "sheet/sheet_groups.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "base/shift_jis.h"
#include "base/tokens.h"
#include "sheet/entry_order.h"

std::vector<page_group> sheet_groups(const band_file& band, key_rule key, bool by_mode) {
  std::vector<std::string> entries;
  for_each_entry(band, [&](std::string_view e) { entries.emplace_back(e); });
  // Strings compare their bytes as unsigned, a proper prefix first: as the
  // sheet sorts.
  std::sort(entries.begin(), entries.end());
  std::vector<page_group> groups;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // Of a run of entries of the same station, the last one stands for it.
    if (i + 1 < entries.size() && same_station(entries[i], entries[i + 1])) continue;
    const std::string_view entry = entries[i];
    const auto first = static_cast<unsigned char>(entry.empty() ? 0 : entry.front());
    const std::uint16_t heading = to_full_width(first);
    if (groups.empty() || groups.back().heading != heading) groups.push_back({heading, {}});
    // Without modes the sheet takes the whole entry for the key.
    const std::string_view call_key = by_mode ? first_token(entry) : entry;
    groups.back().stations.push_back(
        {call_of_key(key, call_key), by_mode ? std::string(nth_token(entry, 2)) : std::string()});
  }
  return groups;
}
