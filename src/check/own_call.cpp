#include "check/own_call.h"

#include <algorithm>

#include "base/path_name.h"
#include "base/shift_jis.h"
#include "log/log_identity.h"
#include "log/qso_fields.h"

namespace {

std::string_view name_call(std::string_view file_name) {
  file_name.remove_prefix(last_component(file_name));
  // The extension is no word of the name.
  file_name = file_name.substr(0, extension_start(file_name));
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

std::string own_call_of(std::string_view start, std::string_view file_name) {
  // The page names the log's owner by the same reading.
  const std::string header = identity_of_log(start).owner;
  if (!header.empty() && is_call_shaped(header)) return upper_cased(header);
  return upper_cased(name_call(file_name));
}
