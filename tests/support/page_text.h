#pragma once

// What the tests read whole that the program only ever hands on in pieces:
// the page of --html, the lines of the duplicates.

#include <string>
#include <string_view>
#include <vector>

#include "sheet/dupe_list.h"
#include "sheet/html_page.h"

namespace test_support {

// The page as one text.
inline std::string html_page(const page_input& in) {
  std::string page;
  write_html_page(in, [&](std::string_view piece) {
    page.append(piece);
    return true;
  });
  return page;
}

// Every line of the list, without their line feeds.
inline std::vector<std::string> dupe_lines(const dupe_list& list) {
  std::vector<std::string> lines(list.found.size());
  for (std::size_t i = 0; i < lines.size(); ++i)
    append_dupe_line(list, i, ENGLISH_DUPE_WORDS, lines[i]);
  return lines;
}

}  // namespace test_support
