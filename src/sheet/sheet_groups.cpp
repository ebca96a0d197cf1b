#include "sheet/sheet_groups.h"

#include <string_view>
#include <utility>

#include "base/shift_jis.h"
#include "base/shift_jis_unicode.h"

namespace {

// What heads a group on the page: the full-width form of its key's first
// byte, as on the sheet; a byte with none stands as the character it is on
// its own, U+FFFD where it is none.
std::string heading_of(unsigned char group) {
  std::string heading = full_width_utf8(group);
  if (!heading.empty()) return heading;
  const char byte = static_cast<char>(group);
  return utf8_of_shift_jis(std::string_view(&byte, 1));
}

}  // namespace

std::vector<page_group> page_groups(std::vector<listed_station>& stations) {
  std::vector<page_group> groups;
  unsigned char group = 0;
  for (listed_station& s : stations) {
    // A band whose first key starts with a blank opens no group on its sheet;
    // the page heads it all the same.
    if (groups.empty() || s.group != group) {
      group = s.group;
      groups.push_back({heading_of(group), {}});
    }
    groups.back().stations.push_back({std::move(s.call), std::move(s.mode)});
  }
  return groups;
}
