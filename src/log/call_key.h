#pragma once

#include <cstddef>
#include <cstdint>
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

// The entry of a call of `n` bytes (one to eight, gathered as byte_words
// gathers them) whose key is the call reversed, straight as a record: nearly
// every QSO of a log. `mode` is a byte, or negative for none; `size` gets the
// entry's length.
inline entry_record reversed_call_record(std::uint64_t call, std::size_t n, int mode,
                                         std::size_t& size) {
  std::uint64_t first = byte_words::byte_swap(call) >> (64 - 8 * n);
  std::uint64_t second = 0;
  size = n;
  if (mode >= 0) {
    // The blank and the mode behind the key.
    const std::uint64_t tail = ' ' | static_cast<std::uint64_t>(static_cast<unsigned char>(mode))
                                         << 8;
    if (n <= 6)
      first |= tail << (8 * n);
    else if (n == 7)
      first |= tail << 56, second = tail >> 8;
    else
      second = tail;
    size += 2;
  }
  return record_of_words(first, second, size);
}
