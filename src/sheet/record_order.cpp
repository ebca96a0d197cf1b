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

void order_records(entry_record* records, std::size_t count, entry_record* spare) {
  if (count <= SMALL) {
    sort_small(records, records + count);
    return;
  }
  // By the first byte into `spare`, then each bucket by the second byte back
  // into place; what is left to order are runs of records that share their
  // first two bytes, a handful each for call keys.
  std::uint32_t first_bounds[257];
  std::uint32_t second_bounds[257];
  scatter(records, records + count, 0, spare, first_bounds);
  for (int v = 0; v < 256; ++v) {
    const std::uint32_t begin = first_bounds[v], end = first_bounds[v + 1];
    entry_record* const bucket = records + begin;
    if (end - begin <= SMALL) {
      std::copy(spare + begin, spare + end, bucket);
      insertion_sort(bucket, bucket + (end - begin));
      continue;
    }
    scatter(spare + begin, spare + end, 1, bucket, second_bounds);
    for (int w = 0; w < 256; ++w)
      if (second_bounds[w + 1] - second_bounds[w] > 1)
        sort_small(bucket + second_bounds[w], bucket + second_bounds[w + 1]);
  }
}
