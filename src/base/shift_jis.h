#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A Shift_JIS lead byte: 0x81 to 0x9F or 0xE0 to 0xFC.
bool is_kanji_lead(unsigned char byte);

// Upper-cases the ASCII letters of `text` from `from` on. The byte after a lead
// byte is half of a two-byte character and stays as it is, even where it looks
// like 'a'..'z'.
void upper_ascii(std::string& text, std::size_t from = 0);

// A copy of `text`, upper-cased as upper_ascii does it.
std::string upper_cased(std::string_view text);

// The Shift_JIS full-width form of a printable ASCII character, lead byte in
// the high half; any other value comes back unchanged (so its high byte is 0).
std::uint16_t to_full_width(std::uint16_t c);

// The same full-width character of a printable ASCII character in UTF-8;
// empty for any other byte.
std::string full_width_utf8(unsigned char c);
