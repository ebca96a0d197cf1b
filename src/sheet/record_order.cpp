#include "sheet/record_order.h"

#include <algorithm>
#include <cstring>

#include "base/byte_words.h"

namespace {

bool before(const entry_record& a, const entry_record& b) {
  return a.high != b.high ? a.high < b.high : a.low < b.low;
}

unsigned byte_of(const entry_record& r, int at) {
  return static_cast<unsigned>(r.high >> (56 - 8 * at)) & 0xFF;
}

// Buckets this small are cheaper to sort by moving records than to count.
constexpr std::size_t SMALL = 24;

void insertion_sort(entry_record* first, entry_record* last) {
  if (last - first < 2) return;
  for (entry_record* i = first + 1; i < last; ++i) {
    const entry_record r = *i;
    entry_record* j = i;
    for (; j > first && before(r, j[-1]); --j) *j = j[-1];
    *j = r;
  }
}

void sort_small(entry_record* first, entry_record* last) {
  if (last - first <= static_cast<std::ptrdiff_t>(SMALL))
    insertion_sort(first, last);
  else
    std::sort(first, last, before);
}

// Counts the records of [first, last) by their byte `at` and moves them into
// `out` in that order; `bounds` gets where each of the 256 values starts, and
// one past the end.
void scatter(const entry_record* first, const entry_record* last, int at, entry_record* out,
             std::uint32_t* bounds) {
  std::fill(bounds, bounds + 257, 0);
  for (const entry_record* r = first; r < last; ++r) ++bounds[byte_of(*r, at) + 1];
  for (int v = 0; v < 256; ++v) bounds[v + 1] += bounds[v];
  std::uint32_t next[256];
  std::copy(bounds, bounds + 256, next);
  for (const entry_record* r = first; r < last; ++r) out[next[byte_of(*r, at)]++] = *r;
}

}  // namespace

entry_record record_of(std::string_view entry) {
  char bytes[16] = {};
  if (!entry.empty()) std::memcpy(bytes, entry.data(), entry.size());
  bytes[15] = static_cast<char>(entry.size());
  return {byte_words::big_endian(byte_words::load(bytes)),
          byte_words::big_endian(byte_words::load(bytes + 8))};
}

std::string_view record_text::spell(const entry_record& r) {
  // Back from numbers to bytes in memory order, on any machine.
  const std::uint64_t first = byte_words::from_memory_order(byte_words::byte_swap(r.high));
  const std::uint64_t second = byte_words::from_memory_order(byte_words::byte_swap(r.low));
  std::memcpy(room, &first, 8);
  std::memcpy(room + 8, &second, 8);
  return {room, static_cast<std::size_t>(r.low & 0xFF)};
}

bool same_record(const entry_record& a, const entry_record& b) {
  return a.high == b.high && a.low == b.low;
}

void order_records(std::vector<entry_record>& records, std::size_t count,
                   std::vector<entry_record>& spare, std::vector<std::uint32_t>& counts) {
  if (count <= SMALL) {
    sort_small(records.data(), records.data() + count);
    return;
  }
  // By the first byte into `spare`, then each bucket by the second byte back
  // into place; what is left to order are runs of records that share their
  // first two bytes, a handful each for call keys.
  if (spare.size() < count) spare.resize(count);
  counts.resize(2 * 257);
  std::uint32_t* const first_bounds = counts.data();
  std::uint32_t* const second_bounds = counts.data() + 257;
  entry_record* const in = records.data();
  entry_record* const out = spare.data();
  scatter(in, in + count, 0, out, first_bounds);
  for (int v = 0; v < 256; ++v) {
    const std::uint32_t begin = first_bounds[v], end = first_bounds[v + 1];
    if (end - begin <= SMALL) {
      std::copy(out + begin, out + end, in + begin);
      insertion_sort(in + begin, in + end);
      continue;
    }
    scatter(out + begin, out + end, 1, in + begin, second_bounds);
    for (int w = 0; w < 256; ++w)
      if (second_bounds[w + 1] - second_bounds[w] > 1)
        sort_small(in + begin + second_bounds[w], in + begin + second_bounds[w + 1]);
  }
}
