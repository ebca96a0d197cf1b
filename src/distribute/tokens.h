#pragma once

#include <string>
#include <string_view>

// Tokens are runs of bytes other than the blank; tab, CR and line feed belong
// to the token they touch. Counted from 1.

// The n-th token as a view into `text`; empty past the last token or for n < 1.
std::string_view nth_token(std::string_view text, int n);

// Where the first blank of `text` stands; its size when there is none.
std::size_t find_blank(std::string_view text);

// The n-th token as a copy owned by the caller; same rules as nth_token.
std::string get_nth_token_space(std::string_view text, int n);
