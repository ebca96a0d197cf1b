#include "sheet/entry_order.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "base/byte_words.h"
#include "log/tokens.h"

namespace {

std::uint64_t prefix_of(std::string_view text) {
  if (text.empty()) return 0;
  const std::uint64_t word = text.size() >= 8 ? byte_words::load(text.data())
                                              : byte_words::gather(text.data(), text.size());
  return byte_words::big_endian(word);
}

// Least significant digit first, eleven bits a digit, one stable counting
// pass per digit; a digit that is the same in every entry needs no pass.
constexpr int DIGIT_BITS = 11;
constexpr int DIGITS = (64 + DIGIT_BITS - 1) / DIGIT_BITS;
constexpr std::uint32_t DIGIT_VALUES = 1U << DIGIT_BITS;

std::uint32_t digit(std::uint64_t prefix, int d) {
  return static_cast<std::uint32_t>(prefix >> (DIGIT_BITS * d)) & (DIGIT_VALUES - 1);
}

void radix_sort(std::vector<keyed_entry>& keyed, std::vector<keyed_entry>& spare,
                std::vector<std::uint32_t>& counts) {
  if (keyed.size() < 2) return;
  counts.assign(DIGITS * DIGIT_VALUES, 0);
  for (const keyed_entry& k : keyed)
    for (int d = 0; d < DIGITS; ++d) ++counts[d * DIGIT_VALUES + digit(k.prefix, d)];
  spare.resize(keyed.size());
  for (int d = 0; d < DIGITS; ++d) {
    std::uint32_t* const count = counts.data() + d * DIGIT_VALUES;
    if (count[digit(keyed.front().prefix, d)] == keyed.size()) continue;
    std::uint32_t start = 0;
    for (std::uint32_t* c = count; c != count + DIGIT_VALUES; ++c) {
      const std::uint32_t here = *c;
      *c = start;
      start += here;
    }
    for (const keyed_entry& k : keyed) spare[count[digit(k.prefix, d)]++] = k;
    keyed.swap(spare);
  }
}

}  // namespace

void order_entries(std::vector<std::string_view>& entries, order_workspace& work) {
  std::vector<keyed_entry>& keyed = work.keyed;
  keyed.clear();
  for (std::size_t i = 0; i < entries.size(); ++i)
    keyed.push_back({prefix_of(entries[i]), static_cast<std::uint32_t>(i)});
  radix_sort(keyed, work.spare, work.counts);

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

  std::vector<std::string_view>& ordered = work.ordered;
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
