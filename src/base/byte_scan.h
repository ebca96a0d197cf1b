#pragma once

// Searches over log text that pay for wide compares (the processor's vector
// compares, else word-at-a-time scanning of byte_words.h): inline, so that a
// reader's loop keeps them in registers.

#include <cassert>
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
  assert(size <= 64);
  std::uint64_t mask = 0;
  std::size_t i = wide_blank_mask(at, size, mask);
  for (; i + 8 <= size; i += 8) {
    const std::uint64_t blanks = byte_words::bytes_equal_to(byte_words::load(at + i), ' ');
    mask |= byte_words::marks_as_bits(blanks) << i;
  }
  for (; i < size; ++i) mask |= static_cast<std::uint64_t>(at[i] == ' ') << i;
  return mask;
}
