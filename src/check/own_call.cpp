#include "check/own_call.h"

#include <algorithm>

#include "base/shift_jis.h"
#include "log/qso_fields.h"

namespace {

std::string upper(std::string_view text) {
  std::string out(text);
  upper_ascii(out);
  return out;
}

// The value behind "CALLSIGN:" on a line of its own.
std::string_view cabrillo_call(std::string_view start) {
  std::size_t at = 0;
  while (at < start.size()) {
    std::size_t end = start.find('\n', at);
    if (end == std::string_view::npos) end = start.size();
    const std::string_view line = start.substr(at, end - at);
    if (starts_with_ignoring_case(line, "CALLSIGN:")) return trimmed(line.substr(9));
    if (line.starts_with("QSO:")) break;
    at = end + 1;
  }
  return {};
}

// The value of the first ADIF field `name`, as its length counts it.
std::string_view adif_field(std::string_view start, std::string_view name) {
  const std::string tag = "<" + std::string(name) + ":";
  std::size_t at = find_ignoring_case(start, tag);
  if (at == std::string_view::npos) return {};
  at += tag.size();
  std::size_t length = 0;
  for (; at < start.size() && start[at] >= '0' && start[at] <= '9'; ++at)
    length = std::min<std::size_t>(length * 10 + static_cast<std::size_t>(start[at] - '0'), 64);
  const std::size_t close = start.find('>', at);
  if (close == std::string_view::npos || close + 1 + length > start.size()) return {};
  return trimmed(start.substr(close + 1, length));
}

// The text between <CALLSIGN> and </CALLSIGN>.
std::string_view summary_call(std::string_view start) {
  const std::size_t open = find_ignoring_case(start, "<CALLSIGN>");
  if (open == std::string_view::npos) return {};
  const std::string_view rest = start.substr(open + 10);
  return trimmed(rest.substr(0, find_ignoring_case(rest, "</CALLSIGN>")));
}

std::string_view header_call(const log_format& format, std::string_view start) {
  // The run reads a copy of the row: its kind is told by its name.
  if (format.name == CABRILLO_FORMAT.name) return cabrillo_call(start);
  if (format.name == ADIF_FORMAT.name) {
    const std::string_view station = adif_field(start, "STATION_CALLSIGN");
    return station.empty() ? adif_field(start, "OPERATOR") : station;
  }
  // A summary sheet is read as the kind of the log inside it, under its own name.
  if (format.name == SUMMARY_SHEET_FORMAT.name) return summary_call(start);
  return {};
}

std::string_view name_call(std::string_view file_name) {
  std::size_t from = file_name.find_last_of("/\\");
  file_name.remove_prefix(from == std::string_view::npos ? 0 : from + 1);
  // The extension is no word of the name.
  file_name = file_name.substr(0, file_name.rfind('.'));
  for (std::size_t at = 0; at <= file_name.size();) {
    std::size_t end = file_name.find_first_of("_-. ", at);
    if (end == std::string_view::npos) end = file_name.size();
    const std::string_view word = file_name.substr(at, end - at);
    if (reads_as_call(word)) return word;
    at = end + 1;
  }
  return {};
}

}  // namespace

bool reads_as_call(std::string_view word) {
  if (word.size() < 3 || !is_call_shaped(word)) return false;
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  return std::any_of(word.begin(), word.end(), digit) && !digit(word.back()) && word.back() != '/';
}

std::string own_call_of(const log_format& format, std::string_view start,
                        std::string_view file_name) {
  const std::string_view header = header_call(format, start);
  if (!header.empty() && is_call_shaped(header)) return upper(header);
  return upper(name_call(file_name));
}
