#include "distribute/tokens.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <new>

#include "run/failure.h"

namespace {

constexpr std::uint64_t BLANKS = 0x2020202020202020ULL;
constexpr std::uint64_t LOW7 = 0x7F7F7F7F7F7F7F7FULL;
constexpr std::uint64_t HIGH = 0x8080808080808080ULL;

// The high bit of every byte of `word` that is a blank, exactly: no carry
// crosses from one byte into the next.
std::uint64_t blank_bytes(std::uint64_t word) {
  const std::uint64_t x = word ^ BLANKS;
  return ~(((x & LOW7) + LOW7) | x) & HIGH;
}

std::uint64_t load(const char* at) {
  std::uint64_t word;
  std::memcpy(&word, at, 8);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  return word;
}

// Log lines and band entries are short runs of tokens: eight bytes at a time
// while eight are left, then byte by byte.
const char* skip_blanks(const char* at, const char* stop) {
  while (stop - at >= 8) {
    const std::uint64_t others = ~blank_bytes(load(at)) & HIGH;
    if (others != 0) return at + std::countr_zero(others) / 8;
    at += 8;
  }
  while (at < stop && *at == ' ') ++at;
  return at;
}

const char* skip_token(const char* at, const char* stop) {
  while (stop - at >= 8) {
    const std::uint64_t blanks = blank_bytes(load(at));
    if (blanks != 0) return at + std::countr_zero(blanks) / 8;
    at += 8;
  }
  while (at < stop && *at != ' ') ++at;
  return at;
}

}  // namespace

std::string_view nth_token(std::string_view text, int n) {
  if (n < 1) return {};
  const char* at = text.data();
  const char* const stop = at + text.size();
  for (int count = 1;; ++count) {
    at = skip_blanks(at, stop);
    if (at == stop) return {};
    const char* const start = at;
    at = skip_token(at, stop);
    if (count == n) return {start, static_cast<std::size_t>(at - start)};
  }
}

std::string get_nth_token_space(std::string_view text, int n) {
  try {
    return std::string(nth_token(text, n));
  } catch (const std::bad_alloc&) {
    fail("get_nth_token_space", "Not enough memory");
  }
}
