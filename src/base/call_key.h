#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/byte_words.h"
#include "base/entry_record.h"

// A call key is how a call sign is stored in a band file: reversed, so that
// sorting keys groups the stations by the last character of their call. Each
// rule, applied to a key, gives the call sign back.
enum class key_rule : std::uint8_t {
  // The part before the slash reversed, one slash, then the first suffix as it
  // stands, so that QA1ABC/3 sorts with QA1ABC; whatever follows a second slash
  // is dropped.
  portable_suffix,
  // The whole call reversed.
  reversed,
};

// Writes the key of `call` to `out` and gives its length, never more than the
// call's. `out` must have room for call.size() + 8 bytes: a short call goes out
// as one eight-byte store, whatever stands behind it is scratch.
std::size_t make_key(key_rule rule, std::string_view call, char* out);

void reverse_bytes(char* text, std::size_t size);

// The portable-suffix key made in place; gives the new length.
std::size_t portable_key_in_place(char* call, std::size_t size);

// As short_key_record, for a mode's name of more than seven bytes, from
// the key's word `first`: rare, and kept out of the way of the common case.
entry_record spelt_call_record(std::uint64_t first, std::size_t n, std::string_view mode);

// The rule made in a word: the key of a call of `n` bytes (one to eight, byte
// i at the word's low end, zeros above), or the call of such a key, each
// rule being its own inverse there: the bytes reversed, or by the portable
// suffix those before the one slash reversed and the rest as they stand.
// False for a slash first or two slashes, which the general rule decides.
// Inlined: asked once a QSO and once a station.
[[gnu::always_inline]] inline bool word_key(key_rule rule, std::uint64_t word, std::size_t n,
                                            std::uint64_t& out) {
  assert(n >= 1 && n <= 8);
  const std::uint64_t slashes =
      rule == key_rule::reversed ? 0 : byte_words::bytes_equal_to(word, '/');
  if (slashes == 0) {
    out = byte_words::reversed_low_bytes(word, n);
    return true;
  }
  const std::size_t head = byte_words::first_marked(slashes);
  if (head == 0 || byte_words::more_than_one_set(slashes)) return false;
  const std::uint64_t head_bytes = byte_words::low_bytes(head);
  out = byte_words::reversed_low_bytes(word & head_bytes, head) | (word & ~head_bytes);
  return true;
}

// The entry of a call of `n` bytes (one to eight) whose key is the word
// `first` (byte i of the key at the word's low end, as byte_words counts),
// straight as a record: nearly every QSO of a log. `mode` is the mode's name,
// empty for none; the key, a blank and the word fit a record. `size` gets the
// entry's length. Inlined: it is asked once a QSO.
[[gnu::always_inline]] inline entry_record short_key_record(std::uint64_t first, std::size_t n,
                                                            std::string_view mode,
                                                            std::size_t& size) {
  assert(n >= 1 && n <= 8);
  assert(mode.empty() || n + 1 + mode.size() <= RECORD_TEXT);
  if (mode.empty()) {
    size = n;
    return record_of_words(first, 0, n);
  }
  const std::size_t m = mode.size();
  size = n + 1 + m;
  if (m <= 7) {
    // The blank and the word, eight bytes at most, shifted in behind the key.
    const std::uint64_t tail = ' ' | byte_words::gather(mode.data(), m) << 8;
    const std::uint64_t second = n == 8 ? tail : tail >> (64 - 8 * n);
    return record_of_words(n == 8 ? first : first | tail << (8 * n), second, size);
  }
  return spelt_call_record(first, n, mode);
}
