// Call keys and tokens on arbitrary bytes: the keys must give the call back
// where the program relies on it, and never reach outside the text.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "distribute/call_key.h"
#include "distribute/tokens.h"
#include "fuzz_support.h"
#include "run/failure.h"

namespace {

// A copy in a block of exactly its size, so that AddressSanitizer catches a
// single byte written past the end, which a std::string's spare capacity hides.
std::unique_ptr<char[]> exact_copy(std::string_view text) {
  auto copy = std::make_unique<char[]>(text.size());
  std::copy(text.begin(), text.end(), copy.get());
  return copy;
}

void check_reverse(std::string_view s) {
  std::string text(s);
  reverse_string(reverse_string(text));
  require(text == s, "reversing twice gives the text back");

  const auto copy = exact_copy(s);
  reverse_bytes(copy.get(), s.size());
  reverse_bytes(copy.get(), s.size());
  require(std::string_view(copy.get(), s.size()) == s, "reversing bytes twice gives them back");
}

void check_separate_pot(std::string_view s) {
  // The sheet restores every key with a second pass, whatever the key holds.
  const auto copy = exact_copy(s);
  const std::size_t once = separate_pot(copy.get(), s.size());
  require(once <= s.size(), "keying never grows the text");
  const std::size_t twice = separate_pot(copy.get(), once);
  require(twice <= once, "keying a key never grows it");

  std::string text(s);
  separate_pot(text);
  require(text.size() == once, "both forms of separate_pot agree");

  // The copying form, with exactly the eight bytes of room it asks for.
  const auto out = std::make_unique<char[]>(s.size() + 8);
  const std::size_t copied = separate_pot_copy(s, out.get());
  require(std::string_view(out.get(), copied) == text, "keying a copy gives the same key");
}

void check_portable_round_trip(std::string_view call) {
  std::string text(call);
  separate_pot(separate_pot(text));
  require(text == call, "a call with one suffix comes back from its key exactly");
}

// A call of the form base/suffix built from any input, so the round trip is
// tried on every run and not only when the bytes happen to have that form.
void check_built_portable(std::string_view s) {
  std::string bytes;
  for (char c : s)
    if (c != '/') bytes.push_back(c);
  if (bytes.size() < 2) return;
  const std::size_t split = 1 + static_cast<unsigned char>(bytes.front()) % (bytes.size() - 1);
  check_portable_round_trip(bytes.substr(0, split) + "/" + bytes.substr(split));
}

bool is_portable_form(std::string_view s) {
  const std::size_t slash = s.find('/');
  return slash != std::string_view::npos && slash > 0 && slash + 1 < s.size() &&
         s.find('/', slash + 1) == std::string_view::npos;
}

std::size_t token_count(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] != ' ' && (i == 0 || text[i - 1] == ' ')) ++count;
  return count;
}

void check_tokens(std::string_view text) {
  const auto tokens = static_cast<int>(std::min<std::size_t>(token_count(text), 100));
  const char* after_last = text.data();
  for (int n = -1; n <= 6; ++n) {
    const std::string_view token = nth_token(text, n);
    const std::string copy = get_nth_token_space(text, n);
    require(copy == token, "the copied token is the viewed token");
    require(token.find(' ') == std::string_view::npos, "a token holds no blank");
    require(token.empty() == (n < 1 || n > tokens), "tokens 1 to the count are there, no others");
    if (token.empty()) continue;
    // A view into the text, not merely equal bytes somewhere.
    require(token.data() >= text.data() && token.data() + token.size() <= text.data() + text.size(),
            "a token lies inside the text");
    const auto at = static_cast<std::size_t>(token.data() - text.data());
    const std::size_t end = at + token.size();
    require((at == 0 || text[at - 1] == ' ') && (end == text.size() || text[end] == ' '),
            "a token is a whole run between blanks");
    require(token.data() >= after_last, "tokens come in text order");
    if (n == 1 && at == 0)
      require(find_blank(text) == token.size(),
              "the first blank ends a token that starts the text");
    after_last = token.data() + token.size();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view s(reinterpret_cast<const char*>(data), size);
  try {
    check_reverse(s);
    check_separate_pot(s);
    if (is_portable_form(s)) check_portable_round_trip(s);
    check_built_portable(s);
    check_tokens(s);
  } catch (const run_failure&) {
    // The program's own way out with a message (a copy that found no memory):
    // not a finding.
  }
  return 0;
}
