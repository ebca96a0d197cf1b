#pragma once

#include <cstdint>
#include <string_view>

inline constexpr const char* VERSION = "1.11";
inline constexpr const char* CREDIT = "dupe sheets for contest logs";
inline constexpr std::int16_t DEFAULT_STATIONS_PER_LINE = 8;

// Sets mode_option and stations_per_line from the words after the program
// name, or prints the usage text and ends the run.
void parse_arguments(int argc, const char* const* argv);

void print_usage();

// Num as a decimal text-to-long conversion with a 32-bit long gives it,
// reduced to its low 16 bits: " +12abc" gives 12, "65544" gives 8.
std::int16_t read_num(std::string_view word);
