#include "distribute/call_key.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

#include "distribute/byte_words.h"

void reverse_bytes(char* text, std::size_t size) {
  for (char *front = text, *back = text + size; front < back;) std::swap(*front++, *--back);
}

std::string& reverse_string(std::string& text) {
  reverse_bytes(text.data(), text.size());
  return text;
}

std::size_t separate_pot(char* call, std::size_t size) {
  // Slashes at the very start belong to the head, so the split is at the first
  // slash that follows some other byte.
  std::size_t head = 0;
  while (head < size && call[head] == '/') ++head;
  while (head < size && call[head] != '/') ++head;
  if (head == size) {
    // No suffix to keep apart: the whole call is the head. This also keys
    // "/ABC" and "//" without fault, and keying the key again does not fault.
    reverse_bytes(call, size);
    return size;
  }
  std::size_t suffix = head + 1;
  while (suffix < size && call[suffix] == '/') ++suffix;
  std::size_t suffix_end = suffix;
  while (suffix_end < size && call[suffix_end] != '/') ++suffix_end;

  reverse_bytes(call, head);
  call[head] = '/';
  // The suffix only ever moves left, onto bytes already consumed.
  std::memmove(call + head + 1, call + suffix, suffix_end - suffix);
  return head + 1 + (suffix_end - suffix);
}

std::size_t separate_pot_copy(std::string_view call, char* out) {
  const std::size_t size = call.size();
  const char* const in = call.data();
  if (size > 0 && size <= 8) {
    // Most calls fit in one word: gathered without reading past the call,
    // checked for a slash all at once, and reversed by swapping its bytes.
    const std::uint64_t word = byte_words::gather(in, size);
    const std::uint64_t inside = size == 8 ? ~0ULL : (1ULL << (8 * size)) - 1;
    if ((byte_words::bytes_equal_to(word, '/') & inside) == 0) {
      std::uint64_t reversed = __builtin_bswap64(word) >> (8 * (8 - size));
      // The first byte of the key goes first in memory.
      if constexpr (std::endian::native == std::endian::big) reversed = __builtin_bswap64(reversed);
      std::memcpy(out, &reversed, 8);
      return size;
    }
  }
  for (std::size_t i = 0; i < size; ++i) {
    const char c = in[size - 1 - i];
    if (c == '/') {
      std::memcpy(out, in, size);
      return separate_pot(out, size);
    }
    out[i] = c;
  }
  return size;
}

std::string& separate_pot(std::string& call) {
  call.resize(separate_pot(call.data(), call.size()));
  return call;
}
