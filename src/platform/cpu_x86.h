/*
 * Compares bytes sixteen at a time with SSE2 and turns the results into bit masks, where the
 * lowest set bit is the earliest match. Loads are unaligned, so any start address will do, and the
 * tail under 16 bytes is left to the caller.
 */
#pragma once

// x86-64, where SSE2 is always there.

#include <emmintrin.h>
#include <xmmintrin.h>

#include <bit>
#include <cstddef>
#include <cstdint>

inline bool wide_find_cr_or_lf(const char*& at, const char* stop) {
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  const auto hits = [&](const char* from) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    return static_cast<std::uint32_t>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(chunk, cr), _mm_cmpeq_epi8(chunk, lf))));
  };
  // A log line is some seventy bytes: two compares a step.
  for (; stop - at >= 32; at += 32) {
    // The second half's bits go above the first's: a line feed at byte 20 sets bit 20.
    const std::uint32_t found = hits(at) | hits(at + 16) << 16;
    if (found != 0) {
      at += std::countr_zero(found);
      return true;
    }
  }
  // Runs at most once, as fewer than 32 bytes are left.
  for (; stop - at >= 16; at += 16) {
    const std::uint32_t found = hits(at);
    if (found != 0) {
      at += std::countr_zero(found);
      return true;
    }
  }
  return false;
}

inline std::size_t wide_blank_mask(const char* at, std::size_t size, std::uint64_t& mask) {
  const __m128i blank = _mm_set1_epi8(' ');
  std::size_t i = 0;
  for (; i + 16 <= size; i += 16) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + i));
    const int bits = _mm_movemask_epi8(_mm_cmpeq_epi8(chunk, blank));
    // Bits are only added, so the caller clears `mask` first; `size` must stay below 80, or the
    // shift reaches 64.
    mask |= static_cast<std::uint64_t>(static_cast<std::uint16_t>(bits)) << i;
  }
  return i;
}

inline void prefetch(const void* at) { _mm_prefetch(static_cast<const char*>(at), _MM_HINT_T0); }
