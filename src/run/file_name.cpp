/*
 * Walks file names from the front and steps over the byte after a lead byte, which may look like a
 * letter or a backslash.
 */
#include "run/file_name.h"

bool is_kanji_lead(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// `from` must not point at a second byte, or the pairing slips.
std::string& upper_file_name(std::string& text, std::size_t from) {
  for (std::size_t i = from; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (is_kanji_lead(byte)) {
      // A lead byte at the very end has no partner; it is kept as it is.
      ++i;
    } else if (byte >= 'a' && byte <= 'z') {
      text[i] = static_cast<char>(byte - 'a' + 'A');
    }
  }
  return text;
}

// Without a separator this is 0; after a trailing one it is path.size().
std::size_t last_component(const std::string& path) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < path.size(); ++i) {
    const auto byte = static_cast<unsigned char>(path[i]);
    if (is_kanji_lead(byte)) {
      ++i;
      continue;
    }
#ifdef _WIN32
    if (byte == '\\') start = i + 1;
#endif
    if (byte == '/') start = i + 1;
  }
  return start;
}
