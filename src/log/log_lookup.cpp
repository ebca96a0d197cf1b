#include "log/log_lookup.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "base/path_name.h"
#include "base/shift_jis.h"
#include "log/log_format.h"

namespace {

// Why the names tried could not be opened: the first name's own reason, and
// the first later name that is there but would not open for another reason,
// with its own (where case counts, adir.TXT a directory when ADIR.TXT is not
// there).
void note_refusal(log_lookup& found, const std::string& candidate) {
  const bool absent = last_file_error_is_absence();
  const std::string reason = last_file_error();
  if (found.reason.empty())
    found.reason = reason;
  else if (found.other.empty() && !absent && reason != found.reason)
    found.other = candidate + ": " + reason;
}

// Opens the first of `names` that opens, under `found.name`.
bool open_first_of(input_file& log, const std::vector<std::string>& names, log_lookup& found) {
  for (const std::string& candidate : names) {
    if (open_input(log, candidate)) {
      found.name = candidate;
      return true;
    }
    note_refusal(found, candidate);
  }
  return false;
}

std::vector<std::string> known_names(const std::string& base, const std::string& typed) {
  // The log is named in upper case on the file systems this format comes from;
  // elsewhere the name may have been kept as it was typed.
  std::vector<std::string> names{base + ".TXT", typed + ".TXT", typed + ".txt"};
  // The exports of other logging programs, under their own extensions.
  for (const std::string_view ext : known_extensions()) {
    std::string lower(ext);
    for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    for (const std::string* stem : {&base, &typed}) {
      names.push_back(*stem + std::string(ext));
      names.push_back(*stem + lower);
    }
  }
  return names;
}

// Where the file system tells case apart, a log saved as MyLog.TXT is still the
// one meant; but only when no other name could be meant as well.
bool open_ignoring_case(input_file& log, const std::string& base, std::string& name) {
  const std::size_t dir_end = last_component(base);
  const std::string dir = base.substr(0, dir_end);
  const std::string wanted = upper_cased(base.substr(dir_end) + ".TXT");
  std::string match;
  int matches = 0;
  for (const std::string& entry : directory_names(dir))
    if (upper_cased(entry) == wanted) {
      ++matches;
      match = entry;
    }
  return matches == 1 && open_input(log, name = dir + match);
}

// A typed name that is no more than ".txt" names no log by its extension.
bool ends_in_txt(const std::string& word) { return word.size() > 4 && extension_is(word, ".TXT"); }

}  // namespace

log_lookup open_log(input_file& log, const std::string& base, const std::string& typed) {
  log_lookup found{base + ".TXT", base, "", "", false};
  found.opened = open_first_of(log, known_names(base, typed), found);
  if (found.opened) return found;
  // The name as a file manager shows it, extension and all.
  if (ends_in_txt(typed)) {
    found.base = base.substr(0, base.size() - 4);
    const std::string shorter_typed = typed.substr(0, typed.size() - 4);
    found.opened = open_first_of(log, known_names(found.base, shorter_typed), found);
    if (found.opened) return found;
  }
  // The file as typed, extension and all (wsjtx_log.adi, ALLJA1.ZLO): the
  // band files are named after it without its extension.
  if (open_input(log, typed)) {
    const std::size_t dir_end = last_component(base);
    const std::size_t dot = base.rfind('.');
    found.name = typed;
    found.base = dot != std::string::npos && dot > dir_end ? base.substr(0, dot) : base;
    found.opened = true;
    return found;
  }
  note_refusal(found, typed);
  found.opened = open_ignoring_case(log, found.base, found.name);
  if (found.opened) return found;
  found.name = base + ".TXT";
  found.base = base;
  return found;
}

namespace {

// "A, B and C", each name once.
std::string listed(const std::vector<std::string>& names, std::string_view last_joint) {
  std::vector<std::string> once;
  for (const std::string& name : names)
    if (std::find(once.begin(), once.end(), name) == once.end()) once.push_back(name);
  std::string text;
  for (std::size_t i = 0; i < once.size(); ++i) {
    if (i > 0) text.append(i + 1 == once.size() ? last_joint : ", ");
    text.append(once[i]);
  }
  return text;
}

// known_names as a reader takes them in.
std::string known_names_told(const std::string& base, const std::string& typed) {
  std::vector<std::string> extensions;
  for (const std::string_view ext : known_extensions()) extensions.emplace_back(ext);
  return listed({base + ".TXT", typed + ".TXT", typed + ".txt"}, ", ") + ", then " +
         listed({base, typed}, " and ") + " with " + listed(extensions, " or ") +
         " in upper or lower case";
}

}  // namespace

std::string names_tried(const std::string& base, const std::string& typed) {
  std::string text = known_names_told(base, typed);
  std::string last_base = base;
  if (ends_in_txt(typed)) {
    last_base = base.substr(0, base.size() - 4);
    text.append(", then without the .txt: ")
        .append(known_names_told(last_base, typed.substr(0, typed.size() - 4)));
  }
  return text.append(", then ").append(typed).append(", then ").append(last_base).append(
      ".TXT in any other case");
}
