#pragma once

// Word-at-a-time scanning (SIMD within a register): eight bytes of text
// handled as one 64-bit word, tested all at once by carry-free bit tricks. Byte i of the text is
// byte i of the word counted from the low end, whatever the machine's byte order, so "the first
// byte that ..." is always the lowest marked byte.

#include <bit>
#include <cassert>
#include <cstdint>
#include <cstring>

namespace byte_words {

inline constexpr std::uint64_t LOW7 = 0x7F7F7F7F7F7F7F7FULL;
inline constexpr std::uint64_t HIGH = 0x8080808080808080ULL;

// The bytes of a word in reverse order; compilers make one instruction of it.
constexpr std::uint64_t byte_swap(std::uint64_t word) {
  word = (word & 0x00FF00FF00FF00FFULL) << 8 | (word >> 8 & 0x00FF00FF00FF00FFULL);
  word = (word & 0x0000FFFF0000FFFFULL) << 16 | (word >> 16 & 0x0000FFFF0000FFFFULL);
  return word << 32 | word >> 32;
}

constexpr std::uint32_t byte_swap(std::uint32_t word) {
  word = (word & 0x00FF00FFU) << 8 | (word >> 8 & 0x00FF00FFU);
  return word << 16 | word >> 16;
}

inline std::uint64_t from_memory_order(std::uint64_t word) {
  if constexpr (std::endian::native == std::endian::big) word = byte_swap(word);
  return word;
}

// Eight bytes that are all readable.
inline std::uint64_t load(const char* at) {
  std::uint64_t word;
  std::memcpy(&word, at, 8);
  return from_memory_order(word);
}

// One to eight bytes, the rest zero, without reading past them: two loads
// that overlap for four bytes and more, three single bytes below that.
// Inlined: the readers ask it once a QSO.
[[gnu::always_inline]] inline std::uint64_t gather(const char* at, std::size_t size) {
  assert(size >= 1 && size <= 8);
  if (size >= 4) {
    std::uint32_t low;
    std::uint32_t high;
    std::memcpy(&low, at, 4);
    std::memcpy(&high, at + size - 4, 4);
    if constexpr (std::endian::native == std::endian::big) {
      low = byte_swap(low);
      high = byte_swap(high);
    }
    return low | static_cast<std::uint64_t>(high) << (8 * (size - 4));
  }
  const auto byte = [at](std::size_t i) {
    return static_cast<std::uint64_t>(static_cast<unsigned char>(at[i])) << (8 * i);
  };
  return byte(0) | byte(size / 2) | byte(size - 1);
}

// The high bit of every byte that is zero; exact, no carry crosses bytes.
inline std::uint64_t zero_bytes(std::uint64_t word) {
  return ~(((word & LOW7) + LOW7) | word) & HIGH;
}

// The high bit of every byte equal to `c`.
inline std::uint64_t bytes_equal_to(std::uint64_t word, char c) {
  return zero_bytes(word ^ (0x0101010101010101ULL * static_cast<unsigned char>(c)));
}

// The high bit of every byte where the two words differ.
inline std::uint64_t differing_bytes(std::uint64_t x, std::uint64_t y) {
  return ~zero_bytes(x ^ y) & HIGH;
}

// Where the lowest marked byte of a mask stands.
inline std::size_t first_marked(std::uint64_t mask) {
  return static_cast<std::size_t>(std::countr_zero(mask)) / 8;
}

// The high bit of every byte below a blank or a DEL, read as the byte plus one
// in seven bits being below 0x21. Bytes from 0x80 on are marked by none, but
// a borrow out of a marked byte, or out of such a byte, may mark the byte
// above it: never zero for a word with a control byte, nor nonzero for ASCII
// text without.
[[gnu::always_inline]] constexpr std::uint64_t maybe_control_bytes(std::uint64_t word) {
  const std::uint64_t next = ((word & LOW7) + 0x0101010101010101ULL) & LOW7;
  return (next - 0x2121212121212121ULL) & ~word & HIGH;
}

// The marks of a mask, one high bit a byte, as the low eight bits: bit i for
// byte i. The multiplication gathers the eight high bits into the top byte.
[[gnu::always_inline]] constexpr std::uint64_t marks_as_bits(std::uint64_t mask) {
  return (mask >> 7) * 0x0102040810204080ULL >> 56;
}

// Bits and bytes counted from the low end: `n` from 0 to 64 bits, from 1 to
// 8 bytes (a shift by the word's width is undefined).
[[gnu::always_inline]] constexpr std::uint64_t low_bits(std::size_t n) {
  assert(n <= 64);
  return n == 64 ? ~0ULL : (1ULL << n) - 1;
}
[[gnu::always_inline]] constexpr std::uint64_t low_bytes(std::size_t n) {
  assert(n >= 1 && n <= 8);
  return ~0ULL >> (64 - 8 * n);
}

// The low `n` bytes of a word (one to eight) in reverse order, zeros above.
[[gnu::always_inline]] constexpr std::uint64_t reversed_low_bytes(std::uint64_t word,
                                                                  std::size_t n) {
  assert(n >= 1 && n <= 8);
  return byte_swap(word) >> (64 - 8 * n);
}

// The mask without its lowest set bit.
[[gnu::always_inline]] constexpr std::uint64_t without_lowest(std::uint64_t mask) {
  return mask & (mask - 1);
}

// Whether the mask has more than one bit set: of byte marks, more than one
// byte marked.
[[gnu::always_inline]] constexpr bool more_than_one_set(std::uint64_t mask) {
  return without_lowest(mask) != 0;
}

// The lowest bit of every run of set bits.
[[gnu::always_inline]] constexpr std::uint64_t run_starts(std::uint64_t bits) {
  return bits & ~(bits << 1);
}

}  // namespace byte_words
