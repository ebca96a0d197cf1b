#include "sheet/entry_order.h"

#include <algorithm>
#include <cstdint>

#include "base/byte_words.h"
#include "base/tokens.h"

void order_entries(std::vector<std::string_view>& entries) {
  // Only a band with an entry too long for a record comes here, so a plain
  // sort serves. string_view compares through char_traits<char>, which takes
  // bytes as unsigned values and puts a proper prefix first.
  std::sort(entries.begin(), entries.end());
}

void order_entries(std::vector<spelt_entry>& entries) {
  std::sort(entries.begin(), entries.end(),
            [](const spelt_entry& a, const spelt_entry& b) { return a.text < b.text; });
}

std::string_view first_token(std::string_view entry) {
  // A key stands at the start of its entry unless the key is empty; then the
  // general search finds the mode instead.
  if (entry.empty() || entry.front() == ' ') return nth_token(entry, 1);
  return entry.substr(0, find_blank(entry));
}

bool same_station(std::string_view a, std::string_view b) {
  if (a.empty() || b.empty() || a.front() == ' ' || b.front() == ' ')
    return nth_token(a, 1) == nth_token(b, 1) && nth_token(a, 2) == nth_token(b, 2);
  // Both keys start at the first byte. Walk to the first byte where the
  // entries differ or a key ends: the keys are equal exactly when both end
  // there, and then the modes are the first tokens of what follows.
  const std::size_t common = std::min(a.size(), b.size());
  std::size_t i = 0;
  while (i + 8 <= common) {
    const std::uint64_t x = byte_words::load(a.data() + i);
    const std::uint64_t y = byte_words::load(b.data() + i);
    const std::uint64_t stops =
        byte_words::differing_bytes(x, y) | byte_words::bytes_equal_to(x, ' ');
    if (stops != 0) {
      i += byte_words::first_marked(stops);
      break;
    }
    i += 8;
  }
  if (i + 8 > common)
    while (i < common && a[i] == b[i] && a[i] != ' ') ++i;
  const bool a_key_ends = i == a.size() || a[i] == ' ';
  const bool b_key_ends = i == b.size() || b[i] == ' ';
  if (!a_key_ends || !b_key_ends) return false;
  return nth_token(a.substr(i), 1) == nth_token(b.substr(i), 1);
}
