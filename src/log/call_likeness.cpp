#include "log/call_likeness.h"

#include <algorithm>
#include <array>
#include <cassert>

#include "base/entry_record.h"
#include "base/path_name.h"
#include "base/shown_text.h"
#include "log/log_reader.h"
#include "log/qso_fields.h"

namespace {

// How much of a log's start the guess looks at: its first lines.
constexpr std::size_t GUESS_BYTES = 4096;

bool holds_digit(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool is_name_byte(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// "<CALL:6>", "<eor>": a field's tag, or the end of a header or a record.
bool holds_adif_tag(std::string_view line) {
  for (std::size_t at = line.find('<'); at != std::string_view::npos; at = line.find('<', at + 1)) {
    const std::string_view tag = line.substr(at + 1);
    if (starts_with_ignoring_case(tag, "EOH>") || starts_with_ignoring_case(tag, "EOR>"))
      return true;
    const auto name_end = static_cast<std::size_t>(
        std::find_if_not(tag.begin(), tag.end(), is_name_byte) - tag.begin());
    if (name_end > 0 && name_end + 1 < tag.size() && tag[name_end] == ':' &&
        tag[name_end + 1] >= '0' && tag[name_end + 1] <= '9')
      return true;
  }
  return false;
}

// A header row naming the columns of a table: three columns at least, split
// by the one of comma, semicolon and tab it holds most of.
std::string_view table_guess(std::string_view line) {
  if (!std::any_of(line.begin(), line.end(),
                   [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }))
    return {};
  const auto count = [&](char c) { return std::count(line.begin(), line.end(), c); };
  const auto commas = std::max(count(','), count(';'));
  const auto tabs = count('\t');
  if (std::max(commas, tabs) < 2) return {};
  return tabs > commas ? "a tab-separated export" : "a CSV export";
}

// The word of each guess that a kind's name holds where the guess is of that
// kind, and so would tell nothing.
struct guess_row {
  std::string_view guess, word;
};
constexpr std::array<guess_row, 4> GUESSES = {{
    {"a Cabrillo log", "Cabrillo"},
    {"an ADIF log", "ADIF"},
    {"a CSV export", "CSV"},
    {"a tab-separated export", "TSV"},
}};

std::string because_of(const log_format& format, std::string_view name, std::string_view start) {
  // A saved file is known by its name before its bytes are looked at.
  if (format.saved())
    for (const std::string_view ext : format.extensions)
      if (!ext.empty() && extension_is(name, ext))
        return std::string("because its name ends in ").append(ext);
  switch (format.told_by) {
    case evidence::saved_signature:
      return "because it bears the signature of one";
    case evidence::saved_shape:
      return "because its bytes are laid out as one's";
    case evidence::wrapper:
      // A wrapper holds the kind a log is read as and is never one itself.
      assert(false);
      return {};
    case evidence::signature:
      return "because its start bears the signature of one";
    case evidence::first_character:
      return "because its first character is " + shown(first_line_of(start).substr(0, 1));
    case evidence::anything:
      return "because it bears no other kind's signature";
  }
  return {};
}

}  // namespace

bool looks_like_call(std::string_view call) { return is_call_shaped(call) && holds_digit(call); }

bool looks_misread(const call_likeness& likeness) {
  return likeness.unlike >= MISREAD_AT_LEAST && likeness.unlike * 2 > likeness.calls;
}

namespace {

// How many calls a large log's sheets are sampled by, and the share of them
// that may be unlike calls before all of them are counted.
constexpr std::int64_t SAMPLE = 256;
constexpr std::int64_t SAMPLE_UNLIKE_AT_MOST = SAMPLE / 4;

std::string_view call_of_entry(const band_file& file, const entry_record& r, bool by_mode,
                               record_text& scratch) {
  const std::string_view entry = entry_text(file, r, scratch);
  return by_mode ? entry.substr(0, entry.find(' ')) : entry;
}

// Of every `stride`-th entry of the bands taken as one list, how many are
// unlike calls.
std::int64_t unlike_in_sample(const band_set& bands, bool by_mode, std::size_t stride) {
  std::int64_t unlike = 0;
  record_text scratch;
  std::size_t next = 0;  // in the band, where the next entry of the sample stands
  for (const band_file& file : bands) {
    const std::size_t size = file.records.size();
    for (; next < size; next += stride)
      if (!looks_like_call(call_of_entry(file, file.records[next], by_mode, scratch))) ++unlike;
    next -= size;
  }
  return unlike;
}

}  // namespace

call_likeness likeness_of_entries(const band_set& bands, bool by_mode) {
  call_likeness likeness;
  for (const band_file& file : bands)
    likeness.calls += static_cast<std::int64_t>(file.records.size());
  // The calls of a log read right are the calls of an even sample of it: a
  // warning cannot come of them, and the rest need not be looked at. Its
  // unlike calls are too few to be most of the log's.
  if (likeness.calls >= 2 * SAMPLE) {
    const auto stride = static_cast<std::size_t>(likeness.calls / SAMPLE);
    likeness.unlike = unlike_in_sample(bands, by_mode, stride);
    if (likeness.unlike <= SAMPLE_UNLIKE_AT_MOST) return likeness;
    likeness.unlike = 0;
  }
  std::int64_t alike = 0;
  record_text scratch;
  for (const band_file& file : bands)
    for (const entry_record& r : file.records) {
      if (!looks_like_call(call_of_entry(file, r, by_mode, scratch)))
        ++likeness.unlike;
      else if (++alike * 2 >= likeness.calls)
        // Most of them cannot be unlike any more.
        return likeness;
    }
  return likeness;
}

call_likeness likeness_of_calls(const timed_qsos& qsos) {
  call_likeness likeness;
  likeness.calls = static_cast<std::int64_t>(qsos.qsos.size());
  for (const timed_qso& q : qsos.qsos)
    if (!looks_like_call(qsos.call_of(q))) ++likeness.unlike;
  return likeness;
}

std::string_view guess_of_start(std::string_view start) {
  start = start.substr(0, GUESS_BYTES);
  std::string_view guess;
  std::string first;
  for_each_start_line(start, [&](std::string_view line, std::string_view) {
    const std::string_view text = trimmed(line);
    if (starts_with_ignoring_case(text, "START-OF-LOG:") || starts_with_ignoring_case(text, "QSO:"))
      guess = GUESSES[0].guess;
    else if (holds_adif_tag(text))
      guess = GUESSES[1].guess;
    else if (first.empty())
      first = text;
    return guess.empty();
  });
  return guess.empty() ? table_guess(first) : guess;
}

kind_taken kind_taken_of(const recognised_log& log, std::string_view name) {
  const log_format& format = log.format;
  const std::string_view start = log_start(log.qsos);
  return {kind_name(log), because_of(format, name, start), format.name,
          format.saved() ? std::string() : std::string(start.substr(0, GUESS_BYTES))};
}

std::string misread_reason(const kind_taken& taken, const call_likeness& likeness) {
  if (!looks_misread(likeness)) return {};
  std::string why = "read as ";
  why.append(taken.kind)
      .append(" ")
      .append(taken.because)
      .append("; ")
      .append(std::to_string(likeness.unlike))
      .append(" of the ")
      .append(std::to_string(likeness.calls))
      .append(" calls read from it do not look like calls");
  const std::string_view guess = guess_of_start(taken.start);
  const bool of_this_kind = std::any_of(GUESSES.begin(), GUESSES.end(), [&](const guess_row& g) {
    return g.guess == guess &&
           find_ignoring_case(taken.format_name, g.word) != std::string_view::npos;
  });
  if (!guess.empty() && !of_this_kind) why.append(": is it ").append(guess).append("?");
  return why;
}

std::string misread_warning(const std::string& log_name, const kind_taken& taken,
                            const call_likeness& likeness) {
  const std::string why = misread_reason(taken, likeness);
  if (why.empty()) return {};
  std::string line = "tarvik: warning: ";
  return line.append(shown(log_name)).append(": ").append(why).append("\n");
}
