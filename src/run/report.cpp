#include "run/report.h"

#include <cstdio>

#include "base/band_table.h"
#include "base/shown_text.h"
#include "check/check_window.h"
#include "check/verdicts.h"
#include "log/log_format.h"
#include "run/options.h"

namespace {

// `star` has to be laid out like the strings in print_star_bar: ESC, [, two digits and m take
// bytes 0 to 4, which puts the star itself at byte 5.
void stars(report& out, std::string_view star, int count) {
  // A star is ESC [ 3x m * ESC [ m; without colour only its middle is left.
  if (!out.colour) star = star.substr(5, 1);
  for (int i = 0; i < count; ++i) out.text.append(star);
}

void rule(report& out, char c) { out.text.append(61, c).append("\n"); }

// The formatted text must stay under 256 bytes, because snprintf returns the full length even when
// it cuts the text to fit. The formats used here hold one number and a few fixed words.
template <typename... Args>
void printf_into(report& out, const char* format, Args... args) {
  char line[256];
  const int size = std::snprintf(line, sizeof line, format, args...);
  // A negative size means the formatting failed; nothing is appended then.
  if (size > 0) out.text.append(line, static_cast<std::size_t>(size));
}

}  // namespace

void print(report& out, std::string_view text) { out.text.append(text); }

namespace {

// The first line of the usage text, and of what a double-click is told.
void usage_title(report& out) {
  out.text.append("Tarvik version ")
      .append(VERSION)
      .append("          ")
      .append(CREDIT)
      .append("\n");
}

void usage_text(report& out) {
  usage_title(out);
  out.text
      .append(
          "usage: Tarvik  filename  Num  [m]\n"
          "       filename : without .ext\n"
          "       Num      : stations(>0) a line (default=")
      .append(std::to_string(DEFAULT_STATIONS_PER_LINE))
      .append(
          ")\n"
          "       [m]      : count the same station with different modes\n"
          "\n"
          "       > TARVIK 93acag7 5\n");
}

// What a user who asked for help gets: the shape other command-line tools
// give it.
const char* const HELP =
    "Usage: tarvik [OPTION]... BASENAME [NUM] [m]\n"
    "Make the dupe sheets of a contest log. Every QSO goes by its band into a band\n"
    "file, BASENAME.19D to BASENAME.56D; every band that got QSOs gets its dupe\n"
    "sheet there: each station once (once per mode with m), sorted, grouped under\n"
    "the full-width form of its last character, NUM stations to a line (";

// The defaults are put in between the parts of the help.
const char* const HELP_OPTIONS =
    " when\n"
    "not given). Band files that stay empty are removed. A report of the stations\n"
    "on each band follows on standard output, a summary on standard error.\n"
    "\n"
    "Options, anywhere among the words:\n"
    "  -o, --output-dir DIR  put the band files and sheets into DIR, which must exist\n"
    "      --utf8            write the sheets in UTF-8 instead of Shift_JIS\n"
    "      --dupes           after the report, name each duplicate QSO and where it is\n"
    "      --html            also write BASENAME.HTML, a page of the sheets to print\n"
    "      --skipped         name every QSO skipped, not only the first three (with\n"
    "                        --check too)\n"
    "      --lang LANG       the page's words in ja or en (default: the user's)\n"
    "  -h, --help            show this help and exit\n"
    "      --version         show the version and the licence and exit\n"
    "      --                end the options: BASENAME, NUM and m follow\n"
    "      --check LOG...    check the logs of a contest against each other (below)\n"
    "      --contest FILE    with --check, score the contest FILE defines (below)\n"
    "      --period START END  with --check, the contest's period in UTC, as\n"
    "                        2024-03-21T19:00 2024-03-21T20:00: QSOs outside it are\n"
    "                        out-of-period; it overrides the definition's\n"
    "      --window MIN      with --check, QSOs MIN minutes apart are one (default ";

const char* const HELP_ENVIRONMENT =
    ")\n"
    "\n"
    "Environment:\n"
    "  NO_COLOR=1           no colour escapes in the report\n"
    "  CLICOLOR_FORCE=1     colour escapes even in a pipe or a file\n"
    "  SOURCE_DATE_EPOCH=S  the date on the page of --html: S seconds since 1970\n"
    "\n"
    "The log is BASENAME.TXT, BASENAME with one of these extensions, or the file\n"
    "named as typed:\n";

// What the help says after the formats. Where the full documentation is
// depends on the package (TARVIK_DOCUMENTATION, from CMakeLists.txt).
const char* const HELP_END =
    "\n"
    "Exit status: 0 when the sheets are made; 1 on a usage error, or when the log\n"
    "cannot be read or a band file cannot be written.\n"
    "\n"
    "tarvik --check [-o DIR] [--window MIN] [--html] [--contest FILE] LOG... [m]:\n"
    "every word is a log of any kind above, or a folder of them; a last word m\n"
    "tells modes apart. No band file or sheet is written.";

// Behind the verdicts, which are filled in from their table: filled into
// lines with them.
constexpr std::string_view HELP_AFTER_VERDICTS =
    ": CHECK.CSV has a row per QSO, each log's OWNCALL.CHK its figures and every QSO not "
    "matched, and standard output a table of the logs. Status 1 only when no log could be "
    "checked.";
constexpr std::string_view HELP_AFTER_CONTEST_VERDICTS =
    "; each log gets its QSO points, multipliers and checked score beside the score its "
    "header claims, standard output and CHECK.HTML rank the logs in each category, and "
    "RESULTS.CSV has a row per log. A definition that is wrong is named by its file and "
    "line, with status 1.";
const char* const HELP_LAST = "\n\nFull documentation: " TARVIK_DOCUMENTATION "\n";

// The widest line of the help's prose; an option's line may run a little longer.
constexpr std::size_t HELP_WIDTH = 79;

// Continues the last line of `out` with `words`, a blank before each, and
// opens a new line before a word that would take it past HELP_WIDTH.
void append_filled(std::string& out, std::string_view words) {
  std::size_t line_start = out.rfind('\n');
  line_start = line_start == std::string::npos ? 0 : line_start + 1;
  for (std::size_t at = 0; at < words.size();) {
    std::size_t end = words.find(' ', at);
    if (end == std::string_view::npos) end = words.size();
    const std::string_view word = words.substr(at, end - at);
    if (out.size() - line_start + 1 + word.size() > HELP_WIDTH) {
      out.push_back('\n');
      line_start = out.size();
    } else {
      out.push_back(' ');
    }
    out.append(word);
    at = end + 1;
  }
}

// "matched, dupe, ... unique or unchecked", from the verdicts' table.
std::string verdict_words(std::size_t from, std::size_t to) {
  std::string words;
  for (std::size_t x = from; x < to; ++x) {
    words.append(x == from ? "" : x + 1 == to ? " or " : ", ");
    words.append(VERDICTS[x].word);
  }
  return words;
}

}  // namespace

// A malformed command line rings the bell; a user who asked for help hears none.
void print_usage(report& out) {
  out.text.append("\a");
  usage_text(out);
}

void print_refusal(report& out, std::string_view why, bool no_words, const console_facts& console) {
  if (!no_words || !window_of_its_own(console)) {
    out.notes.append(why);
    print_usage(out);
    return;
  }
  // Only Windows opens a window for the program alone: the words are its own.
  usage_title(out);
  out.text.append(
      "Drag your log file onto tarvik.exe,\n"
      "or run it in a command prompt: tarvik LOGNAME\n");
}

void print_help(report& out) {
  out.text.append(HELP)
      .append(std::to_string(DEFAULT_STATIONS_PER_LINE))
      .append(HELP_OPTIONS)
      .append(std::to_string(DEFAULT_WINDOW))
      .append(HELP_ENVIRONMENT);
  // One line a kind, from its row: a text export is found as .TXT too.
  for (const log_format* kind : log_kinds()) {
    std::string line = "  ";
    line.append(kind->name);
    line.resize(38, ' ');
    if (!kind->saved()) line.append(".TXT");
    for (const std::string_view ext : kind->extensions)
      if (!ext.empty()) line.append(line.size() > 38 ? " " : "").append(ext);
    out.text.append(line).append("\n");
  }
  out.text.append(HELP_END);
  append_filled(out.text, "Each QSO is " + verdict_words(0, PLAIN_VERDICT_COUNT) +
                              std::string(HELP_AFTER_VERDICTS));
  out.text.append("\nWith");
  append_filled(out.text, "--contest FILE, a QSO may also be " +
                              verdict_words(PLAIN_VERDICT_COUNT, VERDICT_COUNT) +
                              std::string(HELP_AFTER_CONTEST_VERDICTS));
  out.text.append(HELP_LAST);
}

// The licence is where the package keeps it (TARVIK_LICENSE_FILE).
void print_version(report& out) {
  out.text.append("Tarvik version ")
      .append(VERSION)
      .append(
          "\n"
          "Copyright (C) 2026 The Tarvik developers\n"
          "License MIT: see " TARVIK_LICENSE_FILE
          ".\n"
          "This is free software: you are free to change and redistribute it.\n"
          "There is NO WARRANTY, to the extent permitted by law.\n");
}

void print_banner(report& out) {
  out.text.append("Tarvik version ").append(VERSION).append("               ").append(CREDIT);
  out.text.append("\n");
  rule(out, '=');
}

void print_band_start(report& out, int band, const std::string& file_name) {
  out.text.append(BANDS[band].label).append(" : ").append(shown(file_name));
}

void print_band_count(report& out, std::int16_t stations) {
  printf_into(out, ",  %5d  QSO(s)", stations);
  print_star_bar(out, stations);
  out.text.append("\n");
}

void print_empty_band(report& out, int band, const std::string& file_name) {
  print_band_start(out, band, file_name);
  // The blanks put the 0 where the %5d of print_band_count puts its last digit, so the counts line
  // up.
  out.text.append(",      0  QSO\n");
}

void print_total(report& out, std::int32_t total) {
  rule(out, '-');
  // The colour choice picks between two whole formats, which must keep the same text and the same
  // single %5d.
  printf_into(out,
              out.colour ? "\t\t\t\x1b[36mTOTAL = %5d  QSOs\x1b[m\n" : "\t\t\tTOTAL = %5d  QSOs\n",
              total);
  rule(out, '=');
  out.text.append("\anormal termination...\n");
}

// The colours stack: a larger count keeps the full red, green and yellow runs of the steps below
// it. 650 gives q = 13, so 4 red, 6 green and (13 - 10) / 2 + 1 = 2 yellow stars. 1000 gives q =
// 20, so 4 red, 6 green, 3 yellow and (20 - 16) / 4 + 1 = 2 blue ones.
void print_star_bar(report& out, std::int16_t count) {
  if (count <= 0) return;
  const int q = count / 50;
  const std::string_view red = "\x1b[31m*\x1b[m";
  const std::string_view green = "\x1b[32m*\x1b[m";
  const std::string_view yellow = "\x1b[33m*\x1b[m";
  const std::string_view blue = "\x1b[34m*\x1b[m";
  if (q <= 3) {
    // The + 1 gives even a single station a star; 50 stations make two and 199 make four.
    stars(out, red, q + 1);
  } else if (q <= 9) {
    stars(out, red, 4);
    stars(out, green, q - 3);
  } else if (q <= 15) {
    stars(out, red, 4);
    stars(out, green, 6);
    stars(out, yellow, (q - 10) / 2 + 1);
  } else {
    stars(out, red, 4);
    stars(out, green, 6);
    stars(out, yellow, 3);
    stars(out, blue, (q - 16) / 4 + 1);
  }
}
