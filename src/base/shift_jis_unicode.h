#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// One character of Shift_JIS text, as Windows code page 932 reads it.
struct shift_jis_char {
  char32_t code;     // U+FFFD where the bytes are no character
  std::size_t size;  // bytes taken: 2 for a pair, else 1
};

// The character that starts at byte `at` (inside `text`). Printable ASCII
// stands for itself and 0xA1 to 0xDF for half-width katakana; a lead byte
// and its trail for the pair's character. Control bytes and the bytes no
// character starts with are U+FFFD, and so is a lead byte without a pair: at
// the end, or before a byte that makes no character with it, which is then
// read afresh, as code page 932 decoders do.
shift_jis_char read_shift_jis(std::string_view text, std::size_t at);

// `bytes` read a character at a time, as read_shift_jis reads them, in UTF-8:
// every text of a log that is shown in UTF-8 is shown so.
std::string utf8_of_shift_jis(std::string_view bytes);

// Appends `code`, a Unicode scalar value, in UTF-8.
void append_utf8(std::string& out, char32_t code);
