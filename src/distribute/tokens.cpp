#include "distribute/tokens.h"

#include <new>

#include "run/failure.h"

std::string_view nth_token(std::string_view text, int n) {
  if (n < 1) return {};
  // Called for every log line and every pair of neighbouring entries: a plain
  // byte walk beats the general searches here.
  const char* at = text.data();
  const char* const stop = at + text.size();
  for (int count = 1;; ++count) {
    while (at < stop && *at == ' ') ++at;
    if (at == stop) return {};
    const char* const start = at;
    while (at < stop && *at != ' ') ++at;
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
