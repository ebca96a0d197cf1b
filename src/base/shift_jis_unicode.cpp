/*
 * Decodes Shift_JIS bytes to Unicode, single bytes by arithmetic and pairs through a table, and
 * encodes the result as UTF-8. utf8_of_shift_jis steps through the text by the size read_shift_jis
 * reports, which is never 0, so its loop ends. Each code goes straight to append_utf8; nothing is
 * kept between calls.
 */
#include "base/shift_jis_unicode.h"

#include "base/shift_jis.h"
#include "base/shift_jis_table.h"

namespace {

constexpr char32_t NO_CHARACTER = 0xFFFD;

// Where a trail byte stands among the 188, or -1: 0x7F is none of them.
int trail_index(unsigned char byte) {
  if (byte >= 0x40 && byte <= 0x7E) return byte - 0x40;
  // One more is taken off to close the gap at 0x7F: 0x7E gives 62, 0x80 gives 63.
  if (byte >= 0x80 && byte <= 0xFC) return byte - 0x41;
  return -1;
}

// The second range follows the first's 31 leads: 0x9F gives 30, 0xE0 gives 31.
int lead_index(unsigned char byte) { return byte <= 0x9F ? byte - 0x81 : byte - 0xE0 + 31; }

}  // namespace

shift_jis_char read_shift_jis(std::string_view text, std::size_t at) {
  const auto byte = static_cast<unsigned char>(text[at]);
  if (byte >= 0x20 && byte <= 0x7E) return {byte, 1};
  if (byte >= 0xA1 && byte <= 0xDF) return {char32_t{0xFF61} + (byte - 0xA1), 1};
  // The end is tested here because the next line reads the byte after.
  if (!is_kanji_lead(byte) || at + 1 == text.size()) return {NO_CHARACTER, 1};
  const int trail = trail_index(static_cast<unsigned char>(text[at + 1]));
  if (trail < 0) return {NO_CHARACTER, 1};
  const char32_t code = SHIFT_JIS_PAIRS[lead_index(byte) * SHIFT_JIS_TRAILS + trail];
  if (code == NO_CHARACTER) return {NO_CHARACTER, 1};
  return {code, 2};
}

std::string utf8_of_shift_jis(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t at = 0; at < bytes.size();) {
    const shift_jis_char c = read_shift_jis(bytes, at);
    at += c.size;
    append_utf8(out, c.code);
  }
  return out;
}

void append_utf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | code >> 6));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    // U+3042 comes out as E3 81 82.
    out.push_back(static_cast<char>(0xE0 | code >> 12));
    out.push_back(static_cast<char>(0x80 | (code >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | code >> 18));
    out.push_back(static_cast<char>(0x80 | (code >> 12 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}
