/*
 * Takes one run from the command line to the closing line, with its steps passing results through
 * g_run. The order matters: text2call settles the log type, the column width follows from it, and
 * the band report leaves the total that is printed last.
 */
#include "run/run_sequence.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "distribute/text2call.h"
#include "run/band_report.h"
#include "run/command_line.h"
#include "run/file_name.h"
#include "run/run_state.h"

namespace {

void print_rule(char c) {
  // 61 characters, the line feed and the terminator fill the 63 bytes exactly.
  char rule[63];
  std::fill(rule, rule + 61, c);
  rule[61] = '\n';
  rule[62] = '\0';
  std::fputs(rule, stdout);
}

}  // namespace

int run(int argc, const char* const* argv) {
  parse_arguments(argc, argv);
  std::printf("Tarvik version %s               %s\n", VERSION, CREDIT);
  print_rule('=');

  const std::string typed = argv[1];
  std::string base = typed;
  // Only the file's own name is upper-cased; a directory is kept as typed.
  upper_file_name(base, last_component(base));
  text2call(base, typed);

  g_run.column_width = g_run.log_type == log_kind::zlog ? 9 : 11;
  print_band_report();

  print_rule('-');
  std::printf("\t\t\t\x1b[36mTOTAL = %5d  QSOs\x1b[m\n", g_run.total_stations);
  print_rule('=');
  std::fputs("\anormal termination...\n", stdout);
  return 0;
}
