#include "distribute/tokens.h"

#include <new>

#include "run/failure.h"

std::string_view nth_token(std::string_view text, int n) {
  if (n < 1) return {};
  std::size_t pos = 0;
  for (int count = 1;; ++count) {
    pos = text.find_first_not_of(' ', pos);
    if (pos == std::string_view::npos) return {};
    std::size_t stop = text.find(' ', pos);
    if (stop == std::string_view::npos) stop = text.size();
    if (count == n) return text.substr(pos, stop - pos);
    pos = stop;
  }
}

std::string get_nth_token_space(std::string_view text, int n) {
  try {
    return std::string(nth_token(text, n));
  } catch (const std::bad_alloc&) {
    fail("get_nth_token_space", "Not enough memory");
  }
}
