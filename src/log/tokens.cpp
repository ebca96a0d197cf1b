#include "log/tokens.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "base/byte_words.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

using byte_words::HIGH;
using byte_words::load;

std::uint64_t blank_bytes(std::uint64_t word) { return byte_words::bytes_equal_to(word, ' '); }

// Log lines and band entries are short runs of tokens: eight bytes at a time
// while eight are left, then byte by byte.
const char* skip_blanks(const char* at, const char* stop) {
  while (stop - at >= 8) {
    const std::uint64_t others = ~blank_bytes(load(at)) & HIGH;
    if (others != 0) return at + byte_words::first_marked(others);
    at += 8;
  }
  while (at < stop && *at == ' ') ++at;
  return at;
}

const char* skip_token(const char* at, const char* stop) {
  while (stop - at >= 8) {
    const std::uint64_t blanks = blank_bytes(load(at));
    if (blanks != 0) return at + byte_words::first_marked(blanks);
    at += 8;
  }
  while (at < stop && *at != ' ') ++at;
  return at;
}

// Bit i set where byte i of the first `size` bytes (at most 64) is a blank.
std::uint64_t blank_mask(const char* at, std::size_t size) {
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
    const std::uint64_t high_bits = blank_bytes(load(at + i));
    mask |= ((high_bits >> 7) * 0x0102040810204080ULL >> 56) << i;
  }
  for (; i < size; ++i) mask |= static_cast<std::uint64_t>(at[i] == ' ') << i;
  return mask;
}

// The tokens a caller asks for stand early in the text: found from one mask
// of the first `window` bytes (at most 64) with a few bit operations. False
// when the answer may lie beyond them.
bool token_in_window(std::string_view text, std::size_t window, int n, std::string_view& token) {
  window = std::min(window, text.size());
  const std::uint64_t inside = window == 64 ? ~0ULL : (1ULL << window) - 1;
  const std::uint64_t blanks = blank_mask(text.data(), window);
  const std::uint64_t bytes = ~blanks & inside;
  std::uint64_t starts = bytes & ~(bytes << 1);
  for (int k = 1; k < n && starts != 0; ++k) starts &= starts - 1;
  const bool whole = window == text.size();
  if (starts == 0) {
    token = text.substr(text.size());
    return whole;
  }
  const int start = std::countr_zero(starts);
  const std::uint64_t ends = (blanks | ~inside) >> start;
  // A token that reaches the end of the window may go on behind it.
  const int length = ends != 0 ? std::countr_zero(ends) : 64 - start;
  if (!whole && start + length >= static_cast<int>(window)) return false;
  token = text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length));
  return true;
}

}  // namespace

std::string_view nth_token(std::string_view text, int n) {
  // An empty token still points into the text, so a caller may copy from it.
  if (n < 1) return text.substr(0, 0);
  // A band-file entry is too short for a mask to pay; a log line's token is
  // nearly always within its first bytes; anything else is walked.
  std::string_view token;
  if (text.size() >= 16 &&
      (token_in_window(text, 32, n, token) || token_in_window(text, 64, n, token)))
    return token;
  const char* at = text.data();
  const char* const stop = at + text.size();
  for (int count = 1;; ++count) {
    at = skip_blanks(at, stop);
    if (at == stop) return {stop, 0};
    const char* const start = at;
    at = skip_token(at, stop);
    if (count == n) return {start, static_cast<std::size_t>(at - start)};
  }
}

std::size_t find_blank(std::string_view text) {
  return static_cast<std::size_t>(skip_token(text.data(), text.data() + text.size()) - text.data());
}
