/*
 * Splits and joins paths byte by byte, stepping over two-byte characters; the extension and
 * joining functions rely on last_component for where the name starts.
 */
#include "base/path_name.h"

#include "base/shift_jis.h"
#include "platform/path.h"

std::size_t last_component(std::string_view path) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (is_kanji_lead(static_cast<unsigned char>(path[i]))) {
      // The second byte may be 0x5C, which would pass for a backslash.
      ++i;
      continue;
    }
    if (is_path_separator(path[i])) start = i + 1;
  }
  return start;
}

std::size_t extension_start(std::string_view path) {
  // A dot before the last component belongs to a folder's name.
  const std::size_t dot = path.rfind('.');
  return dot == std::string_view::npos || dot < last_component(path) ? path.size() : dot;
}

bool extension_is(std::string_view path, std::string_view extension) {
  return upper_cased(path.substr(extension_start(path))) == upper_cased(extension);
}

std::string path_in(const std::string& dir, std::string_view name) {
  std::string path = dir;
  // An empty folder gets no separator, which would make the path absolute.
  if (!dir.empty() && last_component(dir) != dir.size()) path.push_back(path_separator());
  return path.append(name);
}
