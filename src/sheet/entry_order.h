#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "base/entry_record.h"

// Sorts entries byte-wise, bytes unsigned, a proper prefix first. Only the
// views move; entries that compare equal are equal byte for byte, so the order
// of equal entries does not matter.
void order_entries(std::vector<std::string_view>& entries);

// An entry's text beside the record that names it in its band.
struct spelt_entry {
  std::string_view text;
  entry_record record;
};

// As above, each record moving with its text.
void order_entries(std::vector<spelt_entry>& entries);

// Token 1 of an entry, its call key.
std::string_view first_token(std::string_view entry);

// Whether two entries are the same station: equal call key (token 1) and equal
// mode (token 2, empty when there is none).
bool same_station(std::string_view a, std::string_view b);
