#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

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
