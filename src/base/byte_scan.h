#pragma once

// Searches over log text that pay for wide compares: inline, so that a
// reader's loop keeps them in registers.

#include <bit>
#include <cstddef>
#include <cstdint>

#include "base/byte_words.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The first CR or LF at or after `at`, or `stop`.
inline const char* find_cr_or_lf(const char* at, const char* stop) {
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  const auto hits = [&](const char* from) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    return static_cast<std::uint32_t>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(chunk, cr), _mm_cmpeq_epi8(chunk, lf))));
  };
  // A log line is some seventy bytes: two compares a step.
  for (; stop - at >= 32; at += 32) {
    const std::uint32_t found = hits(at) | hits(at + 16) << 16;
    if (found != 0) return at + std::countr_zero(found);
  }
  for (; stop - at >= 16; at += 16)
    if (const std::uint32_t found = hits(at)) return at + std::countr_zero(found);
#endif
  while (at < stop && *at != '\r' && *at != '\n') ++at;
  return at;
}

// Bit i set where byte i of the first `size` bytes (at most 64) is a blank.
inline std::uint64_t blank_mask(const char* at, std::size_t size) {
  std::uint64_t mask = 0;
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i blank = _mm_set1_epi8(' ');
  for (; i + 16 <= size; i += 16) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + i));
    const int bits = _mm_movemask_epi8(_mm_cmpeq_epi8(chunk, blank));
    mask |= static_cast<std::uint64_t>(static_cast<std::uint16_t>(bits)) << i;
  }
#endif
  for (; i + 8 <= size; i += 8) {
    // One bit per byte: the multiplication gathers the eight high bits into
    // the top byte.
    const std::uint64_t high_bits = byte_words::bytes_equal_to(byte_words::load(at + i), ' ');
    mask |= ((high_bits >> 7) * 0x0102040810204080ULL >> 56) << i;
  }
  for (; i < size; ++i) mask |= static_cast<std::uint64_t>(at[i] == ' ') << i;
  return mask;
}
