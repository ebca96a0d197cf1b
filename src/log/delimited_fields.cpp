#include "log/delimited_fields.h"

namespace {

bool is_gap(char c) { return c == ' ' || c == '\t'; }

}  // namespace

void split_delimited(std::string_view row, char separator, std::string& held,
                     std::vector<std::string_view>& fields) {
  // No field is longer than the row: the views taken below stay where they
  // are as `held` fills.
  held.clear();
  held.reserve(row.size());
  fields.clear();
  std::size_t at = 0;
  for (;;) {
    // A tab is a separator in a tab-separated row and a gap in any other.
    while (at < row.size() && row[at] != separator && is_gap(row[at])) ++at;
    const std::size_t from = held.size();
    std::size_t kept = from;  // one past the last byte that is no trailing gap
    if (at < row.size() && row[at] == '"') {
      for (++at; at < row.size(); ++at) {
        if (row[at] == '"') {
          if (at + 1 < row.size() && row[at + 1] == '"') {
            ++at;
          } else {
            ++at;
            break;
          }
        }
        held.push_back(row[at]);
      }
      kept = held.size();
    }
    for (; at < row.size() && row[at] != separator; ++at) {
      held.push_back(row[at]);
      if (!is_gap(row[at])) kept = held.size();
    }
    held.resize(kept);
    fields.emplace_back(held.data() + from, kept - from);
    if (at >= row.size()) break;
    ++at;  // past the separator
  }
}
