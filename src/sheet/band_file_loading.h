#pragma once

#include <string>
#include <string_view>
#include <vector>

// Most entries one band file may hold.
inline constexpr std::size_t MAX_LINE = 10000;

// One band file in memory: its text, and a view of every line in it.
struct band_entries {
  std::string text;                     // the file with its CRs dropped
  std::vector<std::string_view> lines;  // each line without its line feed
};

// Loads a band file whole. A line is everything up to its line feed, however
// long; a last line without one keeps all its bytes.
void read_file(const std::string& name, band_entries& entries);
