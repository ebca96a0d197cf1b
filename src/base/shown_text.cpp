/*
 * Copies text byte by byte, replacing control bytes with a four-character hex escape.
 */
#include "base/shown_text.h"

namespace {

bool is_control(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

}  // namespace

std::string shown(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (!is_control(byte)) {
      out.push_back(c);
      continue;
    }
    constexpr std::string_view HEX = "0123456789abcdef";
    // The high half comes first: 0x1B becomes \x1b.
    out.append("\\x").push_back(HEX[byte >> 4]);
    out.push_back(HEX[byte & 15]);
  }
  return out;
}
