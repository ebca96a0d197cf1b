#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// An entry of at most RECORD_TEXT bytes as one fixed-size record: its bytes,
// zero-padded, then its length. Read as two big-endian numbers, records
// compare as their entries do byte-wise, bytes unsigned, a proper prefix first
// (where the padding ties, the shorter length wins).
struct entry_record {
  char bytes[16];
  std::string_view text() const { return {bytes, static_cast<unsigned char>(bytes[15])}; }
};

inline constexpr std::size_t RECORD_TEXT = 15;

entry_record record_of(std::string_view entry);

// Sorts the first `count` records. `spare` and `counts` are working storage
// that the caller keeps from band to band.
void order_records(std::vector<entry_record>& records, std::size_t count,
                   std::vector<entry_record>& spare, std::vector<std::uint32_t>& counts);

bool same_record(const entry_record& a, const entry_record& b);
