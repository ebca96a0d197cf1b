#include "base/tokens.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "base/byte_words.h"

namespace {

using byte_words::HIGH;
using byte_words::load;

std::uint64_t blank_bytes(std::uint64_t word) { return byte_words::bytes_equal_to(word, ' '); }

// Token n from the mask of the first `window` bytes, or fewer where the text
// is shorter.
bool token_in_window(std::string_view text, std::size_t window, int n, std::string_view& token) {
  window = std::min(window, text.size());
  return token_from_mask(text, window, blank_mask(text.data(), window), n, token);
}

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

}  // namespace

std::string_view nth_token_beyond_32(std::string_view text, int n) {
  // An empty token still points into the text, so a caller may copy from it.
  if (n < 1) return text.substr(0, 0);
  // A band-file entry is too short for a mask to pay; a shorter line's token
  // is found from the mask of all of it, a longer one's from its first 64
  // bytes; anything else is walked.
  std::string_view token;
  if (text.size() >= 16 && ((text.size() < 32 && token_in_window(text, 32, n, token)) ||
                            token_in_window(text, 64, n, token)))
    return token;
  const char* at = text.data();
  const char* const stop = at + text.size();
  for (int count = 1;; ++count) {
    at = skip_blanks(at, stop);
    if (at == stop) {
      text.remove_prefix(text.size());
      return text;
    }
    const char* const start = at;
    at = skip_token(at, stop);
    if (count == n) return {start, static_cast<std::size_t>(at - start)};
  }
}

std::size_t find_blank(std::string_view text) {
  return static_cast<std::size_t>(skip_token(text.data(), text.data() + text.size()) - text.data());
}
