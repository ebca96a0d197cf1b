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

// Runs this small are cheaper to sort by moving records than to count.
constexpr std::size_t SMALL = 24;
constexpr std::size_t FEW = 256;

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

// Moves the records of [first, last) into `out` by their byte `at`, keeping
// the order of those that share it; `bounds` holds where each of the 256
// values starts.
void move_by_byte(const entry_record* first, const entry_record* last, int at, entry_record* out,
                  const std::uint32_t* bounds) {
  std::uint32_t next[256];
  std::copy(bounds, bounds + 256, next);
  for (const entry_record* r = first; r < last; ++r) out[next[byte_of(*r, at)]++] = *r;
}

}  // namespace

void order_records(entry_record* records, std::size_t count, entry_record* spare) {
  // Below a few hundred records the counts of three bytes' 256 values cost
  // more than comparing the records.
  if (count <= FEW) {
    sort_small(records, records + count);
    return;
  }
  // A least-significant-digit radix sort on the first three bytes, then an
  // insertion sort of each run that shares them. By the third byte, then the
  // second, then the first, each move keeping
  // the order of the one before: the records come out ordered by their first
  // three bytes, and what is left to order are the few that share them, next
  // to each other. A byte all records share needs no move.
  constexpr int BYTES = 3;
  std::uint32_t bounds[BYTES][257] = {};
  for (const entry_record* r = records; r < records + count; ++r)
    for (int at = 0; at < BYTES; ++at) ++bounds[at][byte_of(*r, at) + 1];
  entry_record* from = records;
  entry_record* to = spare;
  for (int at = BYTES - 1; at >= 0; --at) {
    std::uint32_t* const b = bounds[at];
    bool shared = false;
    for (int v = 0; v < 256; ++v) shared = shared || b[v + 1] == count;
    for (int v = 0; v < 256; ++v) b[v + 1] += b[v];
    if (shared) continue;
    move_by_byte(from, from + count, at, to, b);
    std::swap(from, to);
  }
  if (from != records) std::copy(from, from + count, records);
  const auto prefix = [](const entry_record& r) { return r.high >> (64 - 8 * BYTES); };
  for (entry_record* run = records; run < records + count;) {
    entry_record* end = run + 1;
    while (end < records + count && prefix(*end) == prefix(*run)) ++end;
    if (end - run > 1) sort_small(run, end);
    run = end;
  }
}
