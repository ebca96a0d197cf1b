// Call keys, tokens and the station comparison on arbitrary bytes: each fast
// path must agree with the plain model, stay inside its text and its room, and
// a key must give the call back where the program relies on it.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/call_key.h"
#include "base/tokens.h"
#include "fuzz_support.h"
#include "sheet/entry_order.h"
#include "sheet_model.h"

namespace {

// A copy in a block of exactly its size, so that AddressSanitizer catches a
// single byte read or written past the end, which a std::string's spare
// capacity hides.
std::unique_ptr<char[]> exact_copy(std::string_view text, std::size_t room) {
  auto copy = std::make_unique<char[]>(std::max<std::size_t>(room, 1));
  std::copy(text.begin(), text.end(), copy.get());
  return copy;
}

// make_key through a call in a block of its own size, into exactly the room
// it asks for.
std::string key_of(key_rule rule, std::string_view call) {
  const auto in = exact_copy(call, call.size());
  const auto out = std::make_unique<char[]>(call.size() + 8);
  const std::size_t size = make_key(rule, std::string_view(in.get(), call.size()), out.get());
  require(size <= call.size(), "a key is never longer than its call");
  return std::string(out.get(), size);
}

void check_keys(std::string_view call) {
  for (const key_rule rule : {key_rule::portable_suffix, key_rule::reversed}) {
    const std::string key = key_of(rule, call);
    require(key == model_key(rule, call), "make_key gives the documented key");
    // Keying a key again never grows it either: the sheet restores every key
    // that way, whatever the key holds.
    require(key_of(rule, key).size() <= key.size(), "keying a key never grows it");
  }
  require(key_of(key_rule::reversed, key_of(key_rule::reversed, call)) == call,
          "a reversed key gives every call back");

  const auto copy = exact_copy(call, call.size());
  const std::size_t size = portable_key_in_place(copy.get(), call.size());
  require(std::string_view(copy.get(), size) == key_of(key_rule::portable_suffix, call),
          "the key made in place is the key make_key gives");
}

// A call with one suffix, neither part empty nor holding a slash, comes back
// from its key exactly.
void check_portable_round_trip(std::string_view call) {
  require(key_of(key_rule::portable_suffix, key_of(key_rule::portable_suffix, call)) == call,
          "a call with one suffix comes back from its key");
}

bool is_portable_form(std::string_view s) {
  const std::size_t slash = s.find('/');
  return slash != std::string_view::npos && slash > 0 && slash + 1 < s.size() &&
         s.find('/', slash + 1) == std::string_view::npos;
}

// A call of that form built from any input, so the round trip is tried on
// every run and not only when the bytes happen to have that form.
void check_built_portable(std::string_view s) {
  std::string bytes;
  for (const char c : s)
    if (c != '/') bytes.push_back(c);
  if (bytes.size() < 2) return;
  const std::size_t split = 1 + static_cast<unsigned char>(bytes.front()) % (bytes.size() - 1);
  check_portable_round_trip(bytes.substr(0, split) + "/" + bytes.substr(split));
}

void check_tokens(std::string_view s) {
  const auto copy = exact_copy(s, s.size());
  const std::string_view text(copy.get(), s.size());
  const char* after_last = text.data();
  for (int n = -1; n <= 6; ++n) {
    const std::string_view token = nth_token(text, n);
    require(token == model_token(text, n), "nth_token gives the documented token");
    // A view into the text, even when empty, so that a caller may copy from it.
    require(token.data() >= text.data() && token.data() + token.size() <= text.data() + text.size(),
            "a token lies inside the text");
    if (token.empty()) continue;
    const auto at = static_cast<std::size_t>(token.data() - text.data());
    const std::size_t end = at + token.size();
    require((at == 0 || text[at - 1] == ' ') && (end == text.size() || text[end] == ' '),
            "a token is a whole run between blanks");
    require(token.data() >= after_last, "tokens come in text order");
    after_last = token.data() + token.size();
  }
  require(find_blank(text) == std::min(text.find(' '), text.size()),
          "find_blank finds the first blank");
  require(first_token(text) == model_token(text, 1), "first_token is token 1");
}

// Two entries from one input: split at its first line feed.
void check_same_station(std::string_view s) {
  const std::size_t nl = std::min(s.find('\n'), s.size());
  const auto a_copy = exact_copy(s.substr(0, nl), nl);
  const std::string_view a(a_copy.get(), nl);
  const std::string_view rest = s.substr(std::min(nl + 1, s.size()));
  const auto b_copy = exact_copy(rest, rest.size());
  const std::string_view b(b_copy.get(), rest.size());
  const bool same =
      model_token(a, 1) == model_token(b, 1) && model_token(a, 2) == model_token(b, 2);
  require(same_station(a, b) == same, "same_station compares key and mode");
  require(same_station(b, a) == same, "same_station does not depend on the order");
  require(same_station(a, a), "an entry is its own station");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view s(reinterpret_cast<const char*>(data), size);
  check_keys(s);
  if (is_portable_form(s)) check_portable_round_trip(s);
  check_built_portable(s);
  check_tokens(s);
  check_same_station(s);
  return 0;
}
