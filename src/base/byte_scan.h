#pragma once

// Searches over log text that pay for wide compares (the processor's vector
// compares, else word-at-a-time scanning of byte_words.h): inline, so that a
// reader's loop keeps them in registers.

#include <cstddef>
#include <cstdint>

#include "base/byte_words.h"
#include "platform/cpu.h"

// The first CR or LF at or after `at`, or `stop`.
inline const char* find_cr_or_lf(const char* at, const char* stop) {
  // A hit needs no second look.
  if (wide_find_cr_or_lf(at, stop)) return at;
  while (at < stop && *at != '\r' && *at != '\n') ++at;
  return at;
}

// Bit i set where byte i of the first `size` bytes (at most 64) is a blank;
// inlined, so that a constant size leaves only the wide compares.
[[gnu::always_inline]] inline std::uint64_t blank_mask(const char* at, std::size_t size) {
  std::uint64_t mask = 0;
  std::size_t i = wide_blank_mask(at, size, mask);
  for (; i + 8 <= size; i += 8) {
    // One bit per byte: the multiplication gathers the eight high bits into
    // the top byte.
    const std::uint64_t high_bits = byte_words::bytes_equal_to(byte_words::load(at + i), ' ');
    mask |= ((high_bits >> 7) * 0x0102040810204080ULL >> 56) << i;
  }
  for (; i < size; ++i) mask |= static_cast<std::uint64_t>(at[i] == ' ') << i;
  return mask;
}
