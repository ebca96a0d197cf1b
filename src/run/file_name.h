#pragma once

#include <string>

// A Shift_JIS lead byte: 0x81 to 0x9F or 0xE0 to 0xFC.
bool is_kanji_lead(unsigned char byte);

// Upper-cases the ASCII letters of `text` in place, from `from` on, and gives
// the same text back. The byte after a lead byte is half of a two-byte
// character and stays as it is, even where it looks like 'a'..'z'.
std::string& upper_file_name(std::string& text, std::size_t from = 0);

// Where the last component of a path starts: behind the last '/' (and, on
// Windows, the last '\' that is not the second byte of a two-byte character).
std::size_t last_component(const std::string& path);
