#pragma once

#include <string>

#include "platform/dos_text.h"

// Most entries one band file may hold.
inline constexpr std::size_t MAX_LINE = 10000;

// Loads a band file whole into `entries`: one entry per line, without its line
// feed. A line is everything up to its line feed, however long; a last line
// without one keeps all its bytes.
void read_file(const std::string& name, text_lines& entries);
