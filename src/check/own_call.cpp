#include "check/own_call.h"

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

std::string own_call_of(std::string_view start, std::string_view file_name) {
  // The page names the log's owner by the same reading.
  std::string header = owner_call(identity_of_log(start));
  if (!header.empty()) return header;
  return upper_cased(name_call(file_name));
}
