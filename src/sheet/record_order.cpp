#include "sheet/record_order.h"

#include <algorithm>
#include <cstring>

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

// Orders [first, last) by their byte `at`, in place: counted, then moved
// along cycles into their buckets. `bounds` gets where each of the 256 values
// starts, and one past the end.
void partition(entry_record* first, entry_record* last, int at, std::uint32_t* bounds) {
  std::fill(bounds, bounds + 257, 0);
  for (const entry_record* r = first; r < last; ++r) ++bounds[byte_of(*r, at) + 1];
  for (int v = 0; v < 256; ++v) bounds[v + 1] += bounds[v];
  std::uint32_t next[256];
  std::copy(bounds, bounds + 256, next);
  for (unsigned v = 0; v < 256; ++v) {
    while (next[v] < bounds[v + 1]) {
      entry_record r = first[next[v]];
      for (unsigned b = byte_of(r, at); b != v; b = byte_of(r, at)) std::swap(r, first[next[b]++]);
      first[next[v]++] = r;
    }
  }
}

}  // namespace

void order_records(entry_record* records, std::size_t count) {
  if (count <= SMALL) {
    sort_small(records, records + count);
    return;
  }
  // By the first byte, then each bucket by the second byte; what is left to
  // order are runs of records that share their first two bytes, a handful
  // each for call keys.
  std::uint32_t first_bounds[257];
  std::uint32_t second_bounds[257];
  partition(records, records + count, 0, first_bounds);
  for (int v = 0; v < 256; ++v) {
    entry_record* const bucket = records + first_bounds[v];
    const std::uint32_t size = first_bounds[v + 1] - first_bounds[v];
    if (size <= SMALL) {
      insertion_sort(bucket, bucket + size);
      continue;
    }
    partition(bucket, bucket + size, 1, second_bounds);
    for (int w = 0; w < 256; ++w)
      if (second_bounds[w + 1] - second_bounds[w] > 1)
        sort_small(bucket + second_bounds[w], bucket + second_bounds[w + 1]);
  }
}
