#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// An entry of at most RECORD_TEXT bytes as one fixed-size record: its bytes,
// zero-padded, then its length, held as two big-endian numbers, so that
// records compare as their entries do byte-wise, bytes unsigned, a proper
// prefix first (where the padding ties, the shorter length wins), with two
// integer comparisons.
struct entry_record {
  std::uint64_t high;  // bytes 0 to 7, byte 0 weighing most
  std::uint64_t low;   // bytes 8 to 14, then the length
};

inline constexpr std::size_t RECORD_TEXT = 15;

entry_record record_of(std::string_view entry);

// The entry of a record, spelt out in `room`.
struct record_text {
  char room[16];
  std::string_view spell(const entry_record& r);
};

// Sorts the first `count` records. `spare` and `counts` are working storage
// that the caller keeps from band to band.
void order_records(std::vector<entry_record>& records, std::size_t count,
                   std::vector<entry_record>& spare, std::vector<std::uint32_t>& counts);

bool same_record(const entry_record& a, const entry_record& b);
