/*
 * Looks for a line end sixteen bytes at a time where SSE2 is there, and byte by byte for the rest.
 */
#include "base/byte_scan.h"

#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

const char* find_cr_or_lf(const char* at, const char* stop) {
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  for (; stop - at >= 16; at += 16) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const int hits =
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(chunk, cr), _mm_cmpeq_epi8(chunk, lf)));
    // Bit i stands for byte i, so the lowest bit is the earliest hit: 0x18 gives at + 3.
    if (hits != 0) return at + std::countr_zero(static_cast<unsigned>(hits));
  }
#endif
  while (at < stop && *at != '\r' && *at != '\n') ++at;
  return at;
}
