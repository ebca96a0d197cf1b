#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The pieces of text every output of a check is spelt with.

// A call or mode as the log keeps it, or a file's name as it was given, in
// UTF-8: text all of ASCII as it stands (control bytes too), any other as the
// Shift_JIS the Japanese loggers and systems write.
std::string as_utf8(std::string_view bytes);

// A CSV field, quoted where it holds a comma, a quote or a line end.
void csv_field(std::string& out, std::string_view field);

// `text` in a column of `width`, blanks behind it or before it.
void pad(std::string& out, std::string_view text, std::size_t width);
void pad_left(std::string& out, std::string_view text, std::size_t width);

// The blanks a padded last column left at the end of a line, taken off.
void trim_line_end(std::string& out);
