#pragma once

#include <array>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "base/byte_words.h"

// An entry of at most RECORD_TEXT bytes as one fixed-size record: its bytes,
// zero-padded, then its length, stored as two big-endian numbers, so that
// records compare as their entries do byte-wise, bytes unsigned, a proper
// prefix first (where the padding ties, the shorter length wins), with two
// integer comparisons.
struct entry_record {
  std::uint64_t high;  // bytes 0 to 7, byte 0 weighing most
  std::uint64_t low;   // bytes 8 to 14, then the length
};

inline constexpr std::size_t RECORD_TEXT = 15;
// The text and the length byte fill the two words.
static_assert(RECORD_TEXT + 1 == sizeof(entry_record));

// The length a record gives when it stands for an entry too long to be one;
// its `high` then says where the band holds that entry.
inline constexpr std::size_t LONG_ENTRY = 0xFF;

inline std::size_t record_length(const entry_record& r) { return r.low & 0xFF; }

// The record of two text words (byte i of the text is byte i of the words'
// low end, as byte_words counts) and the text's length. Inlined: a record is
// made once a QSO.
[[gnu::always_inline]] inline entry_record record_of_words(std::uint64_t first,
                                                           std::uint64_t second, std::size_t size) {
  return {byte_words::byte_swap(first), byte_words::byte_swap(second | std::uint64_t{size} << 56)};
}

// The record of an entry of at most RECORD_TEXT bytes.
inline entry_record record_of(std::string_view entry) {
  assert(entry.size() <= RECORD_TEXT);
  char bytes[16] = {};
  if (!entry.empty()) std::memcpy(bytes, entry.data(), entry.size());
  return record_of_words(byte_words::load(bytes), byte_words::load(bytes + 8), entry.size());
}

// The record's text bytes as words again: byte i of the text is byte i of
// the words' low end; the length stands in the top byte of the second.
inline std::uint64_t first_word(const entry_record& r) { return byte_words::byte_swap(r.high); }
inline std::uint64_t second_word(const entry_record& r) { return byte_words::byte_swap(r.low); }

// Writes the record's sixteen bytes in text order: the entry, its padding and
// its length byte.
inline void store_record(const entry_record& r, char* out) {
  const std::uint64_t first = byte_words::from_memory_order(first_word(r));
  const std::uint64_t second = byte_words::from_memory_order(second_word(r));
  std::memcpy(out, &first, 8);
  std::memcpy(out + 8, &second, 8);
}

namespace entry_record_detail {

inline constexpr std::uint64_t BLANKS = 0x2020202020202020ULL;

// Blanks over what of a record of each length is no text: the padding of
// `high`, and of `low` the padding and the length byte.
struct text_fill {
  std::uint64_t high, low;
};
inline constexpr std::array<text_fill, 16> TEXT_FILL = [] {
  std::array<text_fill, 16> fill{};
  for (std::size_t size = 0; size < fill.size(); ++size)
    fill[size] = {size >= 8 ? 0 : BLANKS & byte_words::low_bytes(8 - size),
                  BLANKS & byte_words::low_bytes(size > 8 ? 16 - size : 8)};
  return fill;
}();

}  // namespace entry_record_detail

// A byte below a blank or a DEL: every byte a binary file may show is one.
inline bool is_control_byte(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

// Whether the record's entry may hold a control byte (its padding and length
// byte are no part of it); not asked of a LONG_ENTRY record. Never false for
// such an entry, nor true for one of ASCII text without. Inlined: asked once
// a QSO.
[[gnu::always_inline]] inline bool may_hold_control_byte(const entry_record& r) {
  using namespace entry_record_detail;
  assert(record_length(r) != LONG_ENTRY);
  const text_fill fill = TEXT_FILL[record_length(r) & 15];
  return (byte_words::maybe_control_bytes(r.high | fill.high) |
          byte_words::maybe_control_bytes((r.low & ~0xFFULL) | fill.low)) != 0;
}

inline bool same_record(const entry_record& a, const entry_record& b) {
  return a.high == b.high && a.low == b.low;
}

// Scratch bytes that a record's entry is spelt out in.
struct record_text {
  char bytes[sizeof(entry_record)];
  std::string_view spell(const entry_record& r) {
    store_record(r, bytes);
    return {bytes, record_length(r)};
  }
};
