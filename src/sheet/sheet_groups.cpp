#include "sheet/sheet_groups.h"

#include <utility>

#include "base/shift_jis.h"

std::vector<page_group> page_groups(std::vector<listed_station>& stations) {
  std::vector<page_group> groups;
  for (listed_station& s : stations) {
    // A band whose first key starts with a blank opens no group on its sheet;
    // the page heads it all the same.
    const std::uint16_t heading = to_full_width(s.group);
    if (groups.empty() || groups.back().heading != heading) groups.push_back({heading, {}});
    groups.back().stations.push_back({std::move(s.call), std::move(s.mode)});
  }
  return groups;
}
