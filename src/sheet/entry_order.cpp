#include "sheet/entry_order.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "distribute/tokens.h"

namespace {

// An entry's first eight bytes as a big-endian number, short entries padded
// with zeros, and where the entry stands. Ordering by the prefix orders every
// pair of entries that differ within their first eight bytes; the rest are
// call keys with a long suffix, and duplicates.
struct keyed_entry {
  std::uint64_t prefix;
  std::uint32_t index;
};

std::uint64_t prefix_of(std::string_view text) {
  std::uint64_t word = 0;
  if (!text.empty()) std::memcpy(&word, text.data(), std::min<std::size_t>(text.size(), 8));
  if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
  return word;
}

// Least significant byte first, one stable counting pass per byte; a byte
// that is the same in every entry needs no pass.
void radix_sort(std::vector<keyed_entry>& keyed, std::vector<keyed_entry>& spare) {
  std::array<std::array<std::uint32_t, 256>, 8> counts{};
  for (const keyed_entry& k : keyed)
    for (int byte = 0; byte < 8; ++byte) ++counts[byte][(k.prefix >> (8 * byte)) & 0xFF];
  spare.resize(keyed.size());
  for (int byte = 0; byte < 8; ++byte) {
    std::array<std::uint32_t, 256>& count = counts[byte];
    if (std::find(count.begin(), count.end(), keyed.size()) != count.end()) continue;
    std::uint32_t start = 0;
    for (std::uint32_t& c : count) {
      const std::uint32_t here = c;
      c = start;
      start += here;
    }
    for (const keyed_entry& k : keyed) spare[count[(k.prefix >> (8 * byte)) & 0xFF]++] = k;
    keyed.swap(spare);
  }
}

// Working storage of the ordering, kept for the next band so that its pages
// are touched once per run, not once per band.
std::vector<keyed_entry> g_keyed;
std::vector<keyed_entry> g_spare;
std::vector<std::string_view> g_ordered;

}  // namespace

void order_entries(std::vector<std::string_view>& entries) {
  std::vector<keyed_entry>& keyed = g_keyed;
  std::vector<keyed_entry>& spare = g_spare;
  keyed.clear();
  for (std::size_t i = 0; i < entries.size(); ++i)
    keyed.push_back({prefix_of(entries[i]), static_cast<std::uint32_t>(i)});
  radix_sort(keyed, spare);

  // Entries with the same prefix may still differ behind it, or in length when
  // a zero byte pads the shorter one: such a run is ordered by its whole text.
  // string_view compares through char_traits<char>, which takes bytes as
  // unsigned values and puts a proper prefix first.
  const auto by_text = [&entries](const keyed_entry& a, const keyed_entry& b) {
    return entries[a.index] < entries[b.index];
  };
  for (auto run = keyed.begin(); run != keyed.end();) {
    auto run_end = run + 1;
    while (run_end != keyed.end() && run_end->prefix == run->prefix) ++run_end;
    const std::string_view first = entries[run->index];
    if (std::any_of(run + 1, run_end,
                    [&](const keyed_entry& k) { return entries[k.index] != first; }))
      std::sort(run, run_end, by_text);
    run = run_end;
  }

  std::vector<std::string_view>& ordered = g_ordered;
  ordered.clear();
  for (const keyed_entry& k : keyed) ordered.push_back(entries[k.index]);
  entries.swap(ordered);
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
  const std::string_view key_a = first_token(a);
  const std::string_view key_b = first_token(b);
  if (key_a != key_b) return false;
  // The mode is the first token of what follows the key.
  return nth_token(a.substr(key_a.size()), 1) == nth_token(b.substr(key_b.size()), 1);
}
