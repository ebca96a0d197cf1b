/*
 * Escapes text for HTML in one pass, appending as it goes, so the ampersand of a reference just
 * written is not escaped again.
 */
#include "base/html_text.h"

void append_html_text(std::string& out, std::string_view utf8) {
  for (const char c : utf8) {
    switch (c) {
      case '<':
        out.append("&lt;");
        break;
      case '>':
        out.append("&gt;");
        break;
      case '&':
        out.append("&amp;");
        break;
      case '"':
        out.append("&quot;");
        break;
      default:
        out.push_back(c);
    }
  }
}
