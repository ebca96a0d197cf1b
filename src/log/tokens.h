#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/byte_scan.h"

// Tokens are runs of bytes other than the blank; only the blank separates
// them (a tab belongs to its token).

// The n-th token (counting from 1) as a view into `text`; empty past the last
// token or for n < 1, and then still pointing into `text`.
std::string_view nth_token(std::string_view text, int n);

// Where the first blank of `text` stands; its size when there is none.
std::size_t find_blank(std::string_view text);

// nth_token for a text whose token n nearly always stands whole within its
// first 32 bytes, as the call of a log line does: found there from one mask
// with a few bit operations, else by nth_token.
inline std::string_view early_token(std::string_view text, int n) {
  if (text.size() >= 32 && n >= 1) {
    const std::uint32_t blanks = blanks_of_32(text.data());
    const std::uint32_t bytes = ~blanks;
    std::uint32_t starts = bytes & ~(bytes << 1);
    for (int k = 1; k < n; ++k) starts &= starts - 1;
    if (starts != 0) {
      const int start = std::countr_zero(starts);
      // A token that reaches the end of the window may go on behind it.
      if (const std::uint32_t ends = blanks >> start)
        return text.substr(static_cast<std::size_t>(start),
                           static_cast<std::size_t>(std::countr_zero(ends)));
    }
  }
  return nth_token(text, n);
}
