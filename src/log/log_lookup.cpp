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

// A typed name that is no more than ".txt" names no log by its extension.
bool ends_in_txt(const std::string& word) { return word.size() > 4 && extension_is(word, ".TXT"); }

// A name the log may have, and what the band files are then named after.
struct candidate {
  std::string name;
  std::string base;
};

// Every name open_log tries as it stands, in its order.
std::vector<candidate> candidates(const std::string& base, const std::string& typed) {
  std::vector<candidate> all;
  for (std::string& name : known_names(base, typed)) all.push_back({std::move(name), base});
  if (ends_in_txt(typed)) {
    const std::string shorter = base.substr(0, base.size() - 4);
    for (std::string& name : known_names(shorter, typed.substr(0, typed.size() - 4)))
      all.push_back({std::move(name), shorter});
  }
  const std::size_t dir_end = last_component(base);
  const std::size_t dot = base.rfind('.');
  all.push_back({typed, dot != std::string::npos && dot > dir_end ? base.substr(0, dot) : base});
  return all;
}

// Where the file system tells case apart, a log saved as MyLog.TXT or BIG.LOG is
// still the one meant: the first name tried that one file in the folder is but for
// case. Where two or more are, no other name could be meant as well and none is
// guessed: they go into `found.alike`.
void open_ignoring_case(input_file& log, const std::string& base, const std::string& typed,
                        log_lookup& found) {
  const std::size_t dir_end = last_component(base);
  const std::string dir = base.substr(0, dir_end);
  std::vector<std::string> entries = directory_names(dir);
  std::sort(entries.begin(), entries.end());
  std::vector<std::string> folded;
  folded.reserve(entries.size());
  for (const std::string& entry : entries) folded.push_back(upper_cased(entry));
  for (const candidate& c : candidates(base, typed)) {
    const std::string wanted = upper_cased(std::string_view(c.name).substr(dir_end));
    std::vector<std::string> matches;
    for (std::size_t i = 0; i < entries.size(); ++i)
      if (folded[i] == wanted) matches.push_back(dir + entries[i]);
    if (matches.empty()) continue;
    if (matches.size() > 1) {
      found.alike = std::move(matches);
      return;
    }
    if (open_input(log, matches[0])) {
      found.name = matches[0];
      found.base = c.base;
      found.opened = true;
    }
    return;
  }
}

}  // namespace

log_lookup open_log(input_file& log, const std::string& base, const std::string& typed) {
  log_lookup found{base + ".TXT", base, "", "", false};
  for (const candidate& c : candidates(base, typed)) {
    if (open_input(log, c.name)) {
      found.name = c.name;
      found.base = c.base;
      found.opened = true;
      return found;
    }
    note_refusal(found, c.name);
  }
  open_ignoring_case(log, base, typed, found);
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
  if (ends_in_txt(typed))
    text.append(", then without the .txt: ")
        .append(
            known_names_told(base.substr(0, base.size() - 4), typed.substr(0, typed.size() - 4)));
  return text.append(", then ").append(typed).append(", then each of these in any other case");
}
