#pragma once

#include <string>
#include <string_view>

// Appends UTF-8 text to an HTML page with '<', '>', '&' and '"' as their
// character references, so that it reads as text alike in element content
// and in a quoted attribute, to an HTML and an XML reader. No other byte
// changes: none of the four is ever part of a longer UTF-8 character.
void append_html_text(std::string& out, std::string_view utf8);
