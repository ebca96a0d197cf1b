#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

// An entry's first eight bytes as a big-endian number, short entries padded
// with zeros, and where the entry stands. Ordering by the prefix orders every
// pair of entries that differ within their first eight bytes; the rest are
// call keys with a long suffix, and duplicates.
struct keyed_entry {
  std::uint64_t prefix;
  std::uint32_t index;
};

// Storage of the ordering, kept from band to band so that its pages are
// touched once a run, not once a band.
struct order_workspace {
  std::vector<keyed_entry> keyed;
  std::vector<keyed_entry> spare;
  std::vector<std::uint32_t> counts;
  std::vector<std::string_view> ordered;
};

// Sorts entries byte-wise, bytes unsigned, a proper prefix first. Only the
// views move; entries that compare equal are equal byte for byte, so the order
// of equal entries does not matter.
void order_entries(std::vector<std::string_view>& entries, order_workspace& work);

// Token 1 of an entry, its call key.
std::string_view first_token(std::string_view entry);

// Whether two entries are the same station: equal call key (token 1) and equal
// mode (token 2, empty when there is none).
bool same_station(std::string_view a, std::string_view b);
