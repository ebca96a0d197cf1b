#include "run/options.h"

#include <algorithm>
#include <cassert>
#include <limits>
#include <span>
#include <string>
#include <utility>

#include "base/shown_text.h"
#include "check/contest_check.h"
#include "sheet/sheet_builder.h"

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

std::optional<std::int64_t> decimal_up_to(std::string_view value, std::int64_t most) {
  if (value.empty()) return std::nullopt;
  std::int64_t number = 0;
  for (const char c : value) {
    if (c < '0' || c > '9') return std::nullopt;
    number = std::min(number * 10 + (c - '0'), most + 1);
  }
  return number;
}

namespace {

// What an option word did: `value` is the word after it, for an option that
// takes one.
enum class option_result {
  done,
  took_value,
  took_two_values,
  unknown,
  missing_value,
  bad_window,
  bad_language,
  bad_period,
};

// The most minutes either side of a QSO that --window takes: a day.
constexpr std::int64_t MOST_WINDOW = 1440;

std::optional<int> read_window(std::string_view value) {
  const std::optional<std::int64_t> minutes = decimal_up_to(value, MOST_WINDOW);
  if (!minutes || *minutes > MOST_WINDOW) return std::nullopt;
  return static_cast<int>(*minutes);
}

option_result set_language(std::string_view value, options& opts) {
  if (value == "ja")
    opts.language = page_language::japanese;
  else if (value == "en")
    opts.language = page_language::english;
  else
    return option_result::bad_language;
  return option_result::done;
}

// --period START END, both UTC ISO date-times, the end after the start.
option_result set_period(const std::string* start, const std::string* end, options& opts) {
  if (start == nullptr || end == nullptr) return option_result::missing_value;
  const std::optional<std::int64_t> from = read_utc_time(*start);
  const std::optional<std::int64_t> to = read_utc_time(*end);
  if (!from || !to || *to <= *from) return option_result::bad_period;
  opts.period = {*from, *to};
  return option_result::took_two_values;
}

option_result apply_option(std::string_view word, const std::string* value,
                           const std::string* second, options& opts) {
  if (word == "--help" || word == "-h") {
    if (opts.what == action::run) opts.what = action::help;
    return option_result::done;
  }
  if (word == "--version") {
    if (opts.what == action::run) opts.what = action::version;
    return option_result::done;
  }
  for (const auto& [name, flag] :
       {std::pair{"--utf8", &options::utf8}, std::pair{"--dupes", &options::dupes},
        std::pair{"--html", &options::html}, std::pair{"--check", &options::check},
        std::pair{"--skipped", &options::every_skipped}}) {
    if (word != name) continue;
    opts.*flag = true;
    return option_result::done;
  }
  if (word.starts_with("--output-dir=")) {
    opts.output_dir = std::string(word.substr(13));
    return option_result::done;
  }
  if (word == "--window" || word.starts_with("--window=")) {
    const bool joined = word.size() > 8;
    if (!joined && value == nullptr) return option_result::missing_value;
    const std::optional<int> minutes = read_window(joined ? word.substr(9) : *value);
    if (!minutes) return option_result::bad_window;
    opts.window = *minutes;
    return joined ? option_result::done : option_result::took_value;
  }
  if (word.starts_with("--contest=")) {
    opts.contest = std::string(word.substr(10));
    return option_result::done;
  }
  if (word == "--contest") {
    if (value == nullptr) return option_result::missing_value;
    opts.contest = *value;
    return option_result::took_value;
  }
  if (word == "--period") return set_period(value, second, opts);
  if (word.starts_with("--lang=")) return set_language(word.substr(7), opts);
  if (word == "--lang") {
    if (value == nullptr) return option_result::missing_value;
    const option_result set = set_language(*value, opts);
    return set == option_result::done ? option_result::took_value : set;
  }
  if (word == "--output-dir" || word == "-o") {
    if (value == nullptr) return option_result::missing_value;
    opts.output_dir = *value;
    return option_result::took_value;
  }
  return option_result::unknown;
}

// Words that are options here: every one that starts with "--", and the
// short ones this program has. Any other word that starts with '-' stays a
// filename or Num, as it always was.
bool is_option_word(std::string_view word) {
  return word.starts_with("--") || word == "-h" || word == "-o";
}

}  // namespace

namespace {

std::nullopt_t refuse(std::string& why, std::string_view reason) {
  why.assign("tarvik: ").append(reason).append("\n");
  return std::nullopt;
}

constexpr std::string_view PERIOD_FORM =
    "--period: give its start and end in UTC, the end after the start: "
    "--period 2024-03-21T19:00 2024-03-21T20:00";

// What an option word that apply_option refused is told.
std::string refusal(option_result result, const std::string& word, const std::string* next) {
  switch (result) {
    case option_result::done:
    case option_result::took_value:
    case option_result::took_two_values:
      break;
    case option_result::unknown:
      return shown(word) + ": no such option; tarvik --help lists them";
    case option_result::missing_value:
      if (word == "--window") return "--window: give the minutes, from 0 to 1440";
      if (word == "--lang") return "--lang: give ja or en";
      if (word == "--contest") return "--contest: give the contest's definition file";
      if (word == "--period") return std::string(PERIOD_FORM);
      return shown(word) + ": give the folder the band files and sheets go into";
    case option_result::bad_window:
      return shown(word) + ": give the minutes, from 0 to 1440";
    case option_result::bad_period:
      return std::string(PERIOD_FORM);
    case option_result::bad_language:
      return shown(word == "--lang" ? word + " " + *next : word) +
             ": the page's language is ja or en";
  }
  assert(false && "an option taken is no refusal");
  return {};
}

// The option words into `opts`, until a word "--"; every other word, in
// order, into `rest`. False, with `why`, at the first option refused.
bool apply_options(const std::vector<std::string>& words, options& opts,
                   std::vector<std::string_view>& rest, std::string& why) {
  bool options_end = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (options_end || !is_option_word(word)) {
      rest.emplace_back(word);
      continue;
    }
    if (word == "--") {
      options_end = true;
      continue;
    }
    const std::string* const next = i + 1 < words.size() ? &words[i + 1] : nullptr;
    const std::string* const after = i + 2 < words.size() ? &words[i + 2] : nullptr;
    const option_result result = apply_option(word, next, after, opts);
    if (result == option_result::took_value) ++i;
    if (result == option_result::took_two_values) i += 2;
    if (result != option_result::done && result != option_result::took_value &&
        result != option_result::took_two_values) {
      refuse(why, refusal(result, word, next));
      return false;
    }
  }
  return true;
}

// The words of --check: logs and folders of logs, and a last word m.
// The words are looked at where they stand, never copied: g++ 12 at -O3 with
// link-time optimisation took the copy of an empty vector (a zero-length
// memmove into no memory) for proof that it held a word, and read the last
// word of none, for `tarvik --check` alone.
std::optional<options> check_arguments(std::span<const std::string_view> rest, options& opts,
                                       std::string& why) {
  if (!rest.empty() && rest.back() == "m") {
    opts.by_mode = true;
    rest = rest.first(rest.size() - 1);
  }
  if (rest.empty()) {
    why = "tarvik: --check: name the logs, or the folders of logs, to check\n";
    return std::nullopt;
  }
  for (const std::string_view word : rest) opts.logs.emplace_back(word);
  return opts;
}

// The words of a run on one log: the filename, then Num and m.
std::optional<options> log_arguments(const std::vector<std::string_view>& rest, options& opts,
                                     std::string& why) {
  switch (rest.size()) {
    case 0:
      return refuse(why, "no log named: give its name without .TXT, as in tarvik allja1");
    case 1:
      break;
    case 2:
      if (rest[1].starts_with('m'))
        opts.by_mode = true;
      else
        opts.per_line = read_num(rest[1]);
      break;
    case 3:
      // The mode option given first: the words are right but their order is not.
      if (rest[1].starts_with('m') && !rest[2].starts_with('m'))
        return refuse(why, "NUM comes before m: tarvik " + shown(rest[0]) + " " + shown(rest[2]) +
                               " " + shown(rest[1]));
      if (!rest[2].starts_with('m'))
        return refuse(why, shown(rest[2]) + ": the mode option is a lower-case m");
      opts.per_line = read_num(rest[1]);
      opts.by_mode = true;
      break;
    default:
      return refuse(why, "too many words: give the log's name, then at most Num and m");
  }
  // The sheet layout divides by it: a line needs room for at least one station.
  if (opts.per_line < LEAST_PER_LINE)
    return refuse(why, shown(rest[1]) + " stations per line: give a number from " +
                           std::to_string(LEAST_PER_LINE) + " to " +
                           std::to_string(std::numeric_limits<std::int16_t>::max()));
  opts.typed = rest[0];
  return opts;
}

}  // namespace

std::optional<options> parse_arguments(const std::vector<std::string>& words, std::string& why) {
  options opts;
  // The one word of the DOS convention asks for help too.
  if (words.size() == 1 && words[0] == "/?") {
    opts.what = action::help;
    return opts;
  }
  std::vector<std::string_view> rest;
  if (!apply_options(words, opts, rest, why)) return std::nullopt;
  if (opts.what != action::run) return opts;
  if (opts.output_dir && opts.output_dir->empty())
    return refuse(why, "the folder for the band files and sheets has no name");
  if (opts.check) return check_arguments(rest, opts, why);
  if (opts.contest || opts.period)
    return refuse(why,
                  "--contest and --period are for --check: tarvik --check --contest FILE LOG...");
  return log_arguments(rest, opts, why);
}
