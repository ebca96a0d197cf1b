#include "sheet/entry_order.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "distribute/tokens.h"

namespace {

// The first eight bytes as a big-endian number, short entries padded with
// zeros: comparing two prefixes orders most entries without touching their
// text, and equal prefixes fall back to the whole entry.
struct keyed_entry {
  std::uint64_t prefix;
  std::string_view text;
};

std::uint64_t prefix_of(std::string_view text) {
  unsigned char bytes[8] = {};
  std::memcpy(bytes, text.data(), std::min<std::size_t>(text.size(), 8));
  std::uint64_t prefix = 0;
  for (unsigned char b : bytes) prefix = prefix << 8 | b;
  return prefix;
}

}  // namespace

void order_entries(std::vector<std::string_view>& entries) {
  std::vector<keyed_entry> keyed;
  keyed.reserve(entries.size());
  for (std::string_view e : entries) keyed.push_back({prefix_of(e), e});
  // string_view compares through char_traits<char>, which compares bytes as
  // unsigned values and puts a proper prefix first.
  std::sort(keyed.begin(), keyed.end(), [](const keyed_entry& a, const keyed_entry& b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    return a.text.size() > 8 || b.text.size() > 8 ? a.text < b.text : a.text.size() < b.text.size();
  });
  for (std::size_t i = 0; i < keyed.size(); ++i) entries[i] = keyed[i].text;
}

bool same_station(std::string_view a, std::string_view b) {
  if (a.empty() || b.empty() || a.front() == ' ' || b.front() == ' ')
    return nth_token(a, 1) == nth_token(b, 1) && nth_token(a, 2) == nth_token(b, 2);
  // Both keys start at the first byte: they are equal exactly when the entries
  // agree up to a point where both keys end. The mode is then the first token
  // of what follows.
  const std::size_t common = std::min(a.size(), b.size());
  std::size_t i = 0;
  while (i < common && a[i] == b[i] && a[i] != ' ') ++i;
  const bool a_key_ends = i == a.size() || a[i] == ' ';
  const bool b_key_ends = i == b.size() || b[i] == ' ';
  if (!a_key_ends || !b_key_ends) return false;
  return nth_token(a.substr(i), 1) == nth_token(b.substr(i), 1);
}
