#pragma once

#include <cstddef>
#include <string_view>

// Tokens are runs of bytes other than the blank; only the blank separates
// them (a tab belongs to its token).

// The n-th token (counting from 1) as a view into `text`; empty past the last
// token or for n < 1, and then still pointing into `text`.
std::string_view nth_token(std::string_view text, int n);

// Where the first blank of `text` stands; its size when there is none.
std::size_t find_blank(std::string_view text);
