#include "base/call_key.h"

#include <cstring>
#include <utility>

#include "base/byte_words.h"

void reverse_bytes(char* text, std::size_t size) {
  for (char *front = text, *back = text + size; front < back;) std::swap(*front++, *--back);
}

std::size_t portable_key_in_place(char* call, std::size_t size) {
  // Slashes at the very start belong to the head, so the split is at the first
  // slash that follows some other byte.
  std::size_t head = 0;
  while (head < size && call[head] == '/') ++head;
  while (head < size && call[head] != '/') ++head;
  if (head == size) {
    // No suffix to keep apart ("/ABC" and "//" too): the whole call is the head.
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

namespace {

std::size_t portable_key(std::string_view call, char* out) {
  const std::size_t size = call.size();
  const char* const in = call.data();
  if (size > 0 && size <= 8) {
    // Most calls fit in one word: gathered without reading past the call and
    // keyed in the word.
    std::uint64_t key;
    if (word_key(key_rule::portable_suffix, byte_words::gather(in, size), size, key)) {
      // Byte i of the word is byte i of the text on every machine; storing
      // goes back through memory order.
      key = byte_words::from_memory_order(key);
      std::memcpy(out, &key, 8);
      return size;
    }
  }
  for (std::size_t i = 0; i < size; ++i) {
    const char c = in[size - 1 - i];
    if (c == '/') {
      std::memcpy(out, in, size);
      return portable_key_in_place(out, size);
    }
    out[i] = c;
  }
  return size;
}

}  // namespace

std::size_t make_key(key_rule rule, std::string_view call, char* out) {
  if (rule == key_rule::portable_suffix) return portable_key(call, out);
  if (!call.empty()) std::memcpy(out, call.data(), call.size());
  reverse_bytes(out, call.size());
  return call.size();
}

entry_record spelt_call_record(std::uint64_t first, std::size_t n, std::string_view mode) {
  char text[24] = {};
  const std::uint64_t memory = byte_words::from_memory_order(first);
  std::memcpy(text, &memory, 8);
  text[n] = ' ';
  std::memcpy(text + n + 1, mode.data(), mode.size());
  return record_of_words(byte_words::load(text), byte_words::load(text + 8), n + 1 + mode.size());
}
