#include "base/staging.h"

#include <algorithm>

#include "base/path_name.h"

namespace {

constexpr std::string_view STAGED_MARK = ".tarvik-";

}  // namespace

std::string staged_name(const std::string& name) {
  // The same for every file of the run: asked of the system once.
  static const std::string mark = std::string(STAGED_MARK) + std::to_string(process_number());
  return name + mark;
}

bool staged_for(std::string_view entry, std::string_view leaf) {
  if (!entry.starts_with(leaf)) return false;
  entry.remove_prefix(leaf.size());
  if (!entry.starts_with(STAGED_MARK) || entry.size() == STAGED_MARK.size()) return false;
  const std::string_view digits = entry.substr(STAGED_MARK.size());
  // std::all_of rather than the ranges one, which the browser build's libc++ lacks.
  return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void remove_stale_staged(const std::vector<std::string>& names, const input_file& log) {
  if (names.empty()) return;
  const std::string folder = names.front().substr(0, last_component(names.front()));
  for (const std::string& entry : directory_names(folder))
    for (const std::string& name : names)
      if (staged_for(entry, std::string_view(name).substr(last_component(name)))) {
        (void)remove_old_output(folder + entry, log);
        break;
      }
}

bool put_in_place(const std::vector<staged_file>& files, const input_file& log,
                  std::string& refused) {
  // Every name is looked at before the first file goes in place, so that a
  // name taken meanwhile by what may not be replaced changes nothing.
  for (const staged_file& f : files)
    if (!replaceable_output(*f.name, log)) {
      refused = *f.name + ": " + last_file_error();
      return false;
    }
  for (const staged_file& f : files)
    if (f.wanted && !put_output_in_place(*f.file, *f.staged, *f.name, log)) {
      refused = *f.name + ": " + last_file_error();
      return false;
    }
  for (const staged_file& f : files)
    if (!f.wanted && !remove_old_output(*f.name, log)) {
      refused = *f.name + ": " + last_file_error();
      return false;
    }
  return true;
}
