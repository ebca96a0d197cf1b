#pragma once

// A name or a text of the input as a message on the console quotes it.

#include <string>
#include <string_view>

// `text` with each control byte (0x00 to 0x1F, and 0x7F) spelt as \x and two
// lower-case hex digits, so that no byte of a name can move the cursor, colour
// the terminal or break the message's line. Every other byte stays as it is:
// no byte of a two-byte Shift_JIS character is a control byte, and UTF-8 from
// 0x80 on is the terminal's to show. A backslash stays too, as Windows paths
// are full of them.
std::string shown(std::string_view text);
