#include "run/options.h"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

namespace {

bool begins_with_m(const char* word) { return word[0] == 'm'; }

}  // namespace

std::int16_t read_num(std::string_view word) {
  std::size_t i = 0;
  while (i < word.size() && (word[i] == ' ' || (word[i] >= '\t' && word[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < word.size() && (word[i] == '+' || word[i] == '-')) negative = word[i++] == '-';
  // Out of range clamps as the conversion does, before the reduction.
  constexpr std::int64_t LIMIT = std::numeric_limits<std::int32_t>::max();
  std::int64_t value = 0;
  for (; i < word.size() && word[i] >= '0' && word[i] <= '9'; ++i)
    value = std::min<std::int64_t>(value * 10 + (word[i] - '0'), LIMIT + 1);
  value = negative ? -value : std::min(value, LIMIT);
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFF));
}

bool colour_wanted(const colour_setting& s) {
  if (s.no_color != nullptr && s.no_color[0] != '\0') return false;
  if (s.term != nullptr && std::string_view(s.term) == "dumb") return false;
  if (s.clicolor_force != nullptr && std::string_view(s.clicolor_force) != "0") return true;
  return s.on_terminal;
}

std::optional<int> read_thread_count(std::string_view value) {
  constexpr int MOST = 1 << 16;
  if (value.empty()) return std::nullopt;
  int count = 0;
  for (const char c : value) {
    if (c < '0' || c > '9') return std::nullopt;
    count = std::min(count * 10 + (c - '0'), MOST);
  }
  if (count < 1) return std::nullopt;
  return count;
}

std::optional<options> parse_arguments(int argc, const char* const* argv, std::string& why) {
  options opts;
  if (argc == 2) {
    const std::string_view word = argv[1];
    if (word == "--help" || word == "-h" || word == "/?") return opts.what = action::help, opts;
    if (word == "--version") return opts.what = action::version, opts;
  }
  const auto refuse = [&](std::string reason) {
    why = "tarvik: " + std::move(reason) + "\n";
    return std::nullopt;
  };
  switch (argc - 1) {
    case 0:
      return refuse("no log named: give its name without .TXT, as in tarvik allja1");
    case 1:
      break;
    case 2:
      if (begins_with_m(argv[2]))
        opts.by_mode = true;
      else
        opts.per_line = read_num(argv[2]);
      break;
    case 3:
      if (!begins_with_m(argv[3]))
        return refuse(std::string(argv[3]) + ": the mode option is a lower-case m");
      opts.per_line = read_num(argv[2]);
      opts.by_mode = true;
      break;
    default:
      return refuse("too many words: give the log's name, then at most Num and m");
  }
  // The sheet layout divides by it: a line needs room for at least one station.
  if (opts.per_line < 1)
    return refuse(std::string(argv[2]) + " stations per line: give a number from 1 to 32767");
  opts.typed = argv[1];
  return opts;
}

std::optional<options> parse_arguments(int argc, const char* const* argv) {
  std::string why;
  return parse_arguments(argc, argv, why);
}
