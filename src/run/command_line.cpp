/*
 * Turns the words after the program name into g_run.mode_option and g_run.stations_per_line.
 * parse_arguments chooses by the number of words; what it cannot use prints the usage text and
 * ends the run with an empty message, the text being out already.
 */
#include "run/command_line.h"

#include <cstdio>
#include <limits>

#include "run/failure.h"
#include "run/run_state.h"

namespace {

// Only the first letter counts, so "mode" passes as well; an empty word does not.
bool begins_with_m(const char* word) { return word[0] == 'm'; }

[[noreturn]] void usage_and_stop() {
  print_usage();
  fail_with("");
}

}  // namespace

// A word without leading digits gives 0, which parse_arguments then refuses.
std::int16_t read_num(std::string_view word) {
  std::size_t i = 0;
  while (i < word.size() && (word[i] == ' ' || (word[i] >= '\t' && word[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < word.size() && (word[i] == '+' || word[i] == '-')) negative = word[i++] == '-';
  // Out of range clamps as the conversion does, before the reduction.
  constexpr std::int64_t LIMIT = std::numeric_limits<std::int32_t>::max();
  // Held at LIMIT + 1 at most, so long digit strings cannot overflow, while -2147483648 can still
  // be reached.
  std::int64_t value = 0;
  for (; i < word.size() && word[i] >= '0' && word[i] <= '9'; ++i)
    value = std::min<std::int64_t>(value * 10 + (word[i] - '0'), LIMIT + 1);
  value = negative ? -value : std::min(value, LIMIT);
  // 40000 becomes -25536 here and fails the check for at least one station.
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFF));
}

void print_usage() {
  std::printf(
      "\aTarvik version %s          %s\n"
      "usage: Tarvik  filename  Num  [m]\n"
      "       filename : without .ext\n"
      "       Num      : stations(>0) a line (default=8)\n"
      "       [m]      : count the same station with different modes\n"
      "\n"
      "       > TARVIK 93acag7 5\n",
      VERSION, CREDIT);
}

void parse_arguments(int argc, const char* const* argv) {
  g_run.mode_option = false;
  switch (argc - 1) {
    case 1:
      g_run.stations_per_line = DEFAULT_STATIONS_PER_LINE;
      break;
    case 2:
      // With two words the second may be either the option or the number.
      if (begins_with_m(argv[2])) {
        g_run.stations_per_line = DEFAULT_STATIONS_PER_LINE;
        g_run.mode_option = true;
      } else {
        g_run.stations_per_line = read_num(argv[2]);
      }
      break;
    case 3:
      if (!begins_with_m(argv[3])) usage_and_stop();
      g_run.stations_per_line = read_num(argv[2]);
      g_run.mode_option = true;
      break;
    default:
      usage_and_stop();
  }
  // The sheet layout divides by it: a line needs room for at least one station.
  if (g_run.stations_per_line < 1) usage_and_stop();
}
