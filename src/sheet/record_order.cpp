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

void order_records(const record_store& from, std::vector<entry_record>& sorted,
                   std::vector<entry_record>& spare, std::vector<std::uint32_t>& counts) {
  const std::size_t count = from.size();
  if (sorted.size() < count) sorted.resize(count);
  if (count <= SMALL) {
    entry_record* to = sorted.data();
    from.for_each_run(
        [&](const entry_record* run, std::size_t n) { to = std::copy(run, run + n, to); });
    insertion_sort(sorted.data(), sorted.data() + count);
    return;
  }
  // By the first byte into `spare`, then each bucket by the second byte into
  // place; what is left to order are runs of records that share their first
  // two bytes, a handful each for call keys.
  if (spare.size() < count) spare.resize(count);
  counts.resize(2 * 257);
  std::uint32_t* const first_bounds = counts.data();
  std::uint32_t* const second_bounds = counts.data() + 257;
  entry_record* const in = sorted.data();
  entry_record* const out = spare.data();
  std::fill(first_bounds, first_bounds + 257, 0);
  from.for_each_run([&](const entry_record* run, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) ++first_bounds[byte_of(run[i], 0) + 1];
  });
  for (int v = 0; v < 256; ++v) first_bounds[v + 1] += first_bounds[v];
  std::uint32_t next[256];
  std::copy(first_bounds, first_bounds + 256, next);
  from.for_each_run([&](const entry_record* run, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) out[next[byte_of(run[i], 0)]++] = run[i];
  });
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
