#include "sheet/record_order.h"

#include <algorithm>
#include <cstring>

#include "base/byte_words.h"

namespace {

std::uint64_t high(const entry_record& r) {
  return byte_words::big_endian(byte_words::load(r.bytes));
}
std::uint64_t low(const entry_record& r) {
  return byte_words::big_endian(byte_words::load(r.bytes + 8));
}

bool before(const entry_record& a, const entry_record& b) {
  const std::uint64_t ha = high(a), hb = high(b);
  return ha != hb ? ha < hb : low(a) < low(b);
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
  for (const entry_record* r = first; r < last; ++r)
    ++bounds[static_cast<unsigned char>(r->bytes[at]) + 1];
  for (int v = 0; v < 256; ++v) bounds[v + 1] += bounds[v];
  std::uint32_t next[256];
  std::copy(bounds, bounds + 256, next);
  for (const entry_record* r = first; r < last; ++r)
    out[next[static_cast<unsigned char>(r->bytes[at])]++] = *r;
}

}  // namespace

entry_record record_of(std::string_view entry) {
  entry_record r{};
  if (!entry.empty()) std::memcpy(r.bytes, entry.data(), entry.size());
  r.bytes[15] = static_cast<char>(entry.size());
  return r;
}

bool same_record(const entry_record& a, const entry_record& b) {
  return std::memcmp(a.bytes, b.bytes, sizeof a.bytes) == 0;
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
