/*
 * Spells the text pieces the outputs share, mostly by appending to a string the caller builds.
 */
#include "check/output_text.h"

#include <algorithm>

#include "base/shift_jis_unicode.h"

std::string as_utf8(std::string_view bytes) {
  if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; }))
    return std::string(bytes);
  return utf8_of_shift_jis(bytes);
}

void csv_field(std::string& out, std::string_view field) {
  if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
    out.append(field);
    return;
  }
  out.push_back('"');
  for (const char c : field) {
    // A quote inside the field is doubled: 5"A is written as "5""A".
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
}

void pad(std::string& out, std::string_view text, std::size_t width) {
  out.append(text);
  // Width counts bytes; longer text is kept whole and pushes the rest of its line right.
  if (text.size() < width) out.append(width - text.size(), ' ');
}

void pad_left(std::string& out, std::string_view text, std::size_t width) {
  if (text.size() < width) out.append(width - text.size(), ' ');
  out.append(text);
}

void trim_line_end(std::string& out) {
  while (!out.empty() && out.back() == ' ') out.pop_back();
}
