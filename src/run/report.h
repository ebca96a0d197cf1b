#pragma once

// Everything the run prints on standard output, put together in one text that
// goes out when the run ends; and what it says on standard error about it,
// which goes out after it, so that on one terminal the summary follows the
// report it sums up.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/console.h"

// The project's version, as CMake declares it.
inline constexpr std::string_view VERSION = TARVIK_VERSION;
inline constexpr std::string_view CREDIT = "dupe sheets for contest logs";

struct report {
  std::string text;
  bool colour = true;  // colour escapes in the star bars and the TOTAL line
  std::string notes;   // for standard error, once `text` is out
};

void print(report& out, std::string_view text);
void print_usage(report& out);
// A command line refused for `why`: `why` on standard error and the usage text.
// But a run given no word at all in a console window of its own was double-clicked,
// not typed, and the usage's console words would not help: it is told how to give
// the program a log there instead.
void print_refusal(report& out, std::string_view why, bool no_words, const console_facts& console);
// The help asked for: usage, options, environment, formats, exit statuses.
void print_help(report& out);
void print_version(report& out);
void print_banner(report& out);
// The start of a band's line, before its sheet is built.
void print_band_start(report& out, int band, const std::string& file_name);
// The rest of it: the station count and its star bar.
void print_band_count(report& out, std::int16_t stations);
void print_empty_band(report& out, int band, const std::string& file_name);
void print_total(report& out, std::int32_t total);

// The star bar of a count: one star per 50 stations up to 499 (red to 199,
// then green), one yellow per 100 up to 799, then one blue per 200.
void print_star_bar(report& out, std::int16_t count);
