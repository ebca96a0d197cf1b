#pragma once

#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/byte_scan.h"

// Tokens are runs of bytes other than the blank; only the blank separates
// them (a tab belongs to its token). They are found by word-at-a-time
// scanning: a mask of the blanks among many bytes at once (byte_words.h).

// The tokens a caller asks for stand early in the text: token n found from
// `blanks`, the blank mask of the first `window` bytes (at most 64), with a
// few bit operations. False when the answer may lie beyond them. Inlined, so
// that a reader's constant window and token number fold into it.
[[gnu::always_inline]] inline bool token_from_mask(std::string_view text, std::size_t window,
                                                   std::uint64_t blanks, int n,
                                                   std::string_view& token) {
  assert(window <= 64 && window <= text.size());
  const std::uint64_t inside = byte_words::low_bits(window);
  std::uint64_t starts = byte_words::run_starts(~blanks & inside);
  for (int k = 1; k < n && starts != 0; ++k) starts = byte_words::without_lowest(starts);
  const bool whole = window == text.size();
  if (starts == 0) {
    token = {text.data() + text.size(), 0};
    return whole;
  }
  const int start = std::countr_zero(starts);
  const std::uint64_t ends = (blanks | ~inside) >> start;
  // A token that reaches the end of the window may go on behind it.
  const int length = ends != 0 ? std::countr_zero(ends) : 64 - start;
  if (!whole && start + length >= static_cast<int>(window)) return false;
  // Within the window, which is within the text: no bounds to check.
  token = {text.data() + start, static_cast<std::size_t>(length)};
  return true;
}

// nth_token where the mask of the first 32 bytes does not settle it.
std::string_view nth_token_beyond_32(std::string_view text, int n);

// The n-th token (counting from 1) as a view into `text`; empty past the last
// token or for n < 1, and then still pointing into `text`. The call of a log
// line nearly always stands whole in its first 32 bytes: found there inline.
[[gnu::always_inline]] inline std::string_view nth_token(std::string_view text, int n) {
  std::string_view token;
  if (n >= 1 && text.size() >= 32 &&
      token_from_mask(text, 32, blank_mask(text.data(), 32), n, token))
    return token;
  return nth_token_beyond_32(text, n);
}

// Where the first blank of `text` stands; its size when there is none.
std::size_t find_blank(std::string_view text);
