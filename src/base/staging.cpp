#include "base/staging.h"

#include <algorithm>
#include <cassert>
#include <cstdint>

#include "base/path_name.h"
#include "base/shown_text.h"

namespace {

constexpr std::string_view STAGED_MARK = ".tarvik-";
constexpr std::string_view BACKUP_END = "-old";
constexpr std::string_view JOURNAL = ".tarvik-journal";
constexpr std::string_view JOURNAL_HEAD = "tarvik journal 1\n";
constexpr std::string_view JOURNAL_END = "end\n";

// The longest last component every file system the program runs on takes,
// and the most the mark, a process number and "-old" add to it.
constexpr std::size_t NAME_MAX_BYTES = 255;
constexpr std::size_t MARK_ROOM = STAGED_MARK.size() + 20 + BACKUP_END.size();
// What is kept of an over-long component: ASCII bytes only, so that no
// character of a multi-byte encoding is cut in two.
constexpr std::size_t KEPT_OF_LONG = 180;

std::string hex_hash(std::string_view bytes) {
  std::uint64_t h = 14695981039346656037ULL;  // FNV-1a
  for (const char c : bytes) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
  std::string text(16, '0');
  for (std::size_t i = 16; i-- > 0; h >>= 4) text[i] = "0123456789abcdef"[h & 15];
  return text;
}

std::string marked(const std::string& name, std::string_view end) {
  // The same for every file of the run: asked of the system once.
  static const std::string mark = std::string(STAGED_MARK) + std::to_string(process_number());
  const std::size_t leaf_at = last_component(name);
  std::string_view leaf = std::string_view(name).substr(leaf_at);
  std::string out = name.substr(0, leaf_at);
  if (leaf.size() + MARK_ROOM <= NAME_MAX_BYTES) {
    out.append(leaf);
  } else {
    std::size_t kept = 0;
    while (kept < KEPT_OF_LONG && static_cast<unsigned char>(leaf[kept]) < 0x80) ++kept;
    out.append(leaf.substr(0, kept)).append("~").append(hex_hash(leaf));
  }
  return out.append(mark).append(end);
}

bool all_digits(std::string_view text) {
  // std::all_of rather than the ranges one, which the browser build's libc++ lacks.
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// One step of a commit: a staged file to its name (`put`), or an old file
// at `name` away; `backup` where an old file is kept meanwhile.
struct commit_step {
  std::string name;
  std::string staged;
  std::string backup;
  file_identity identity;  // the staged file's
  bool put = false;
};

std::string leaf_of(const std::string& path) { return path.substr(last_component(path)); }

// The journal names the files by their last components: it stands beside them.
std::string journal_text(const std::vector<commit_step>& steps) {
  std::string text(JOURNAL_HEAD);
  const auto field = [&text](std::string_view value) { text.append(value).push_back('\0'); };
  for (const commit_step& s : steps) {
    field(s.put ? "put" : "drop");
    field(leaf_of(s.name));
    field(s.staged.empty() ? "" : leaf_of(s.staged));
    field(s.backup.empty() ? "" : leaf_of(s.backup));
    field(std::to_string(s.identity.device));
    field(std::to_string(s.identity.file));
  }
  return text.append(JOURNAL_END);
}

bool read_journal(std::string_view text, const std::string& folder,
                  std::vector<commit_step>& steps) {
  if (!text.starts_with(JOURNAL_HEAD) || !text.ends_with(JOURNAL_END)) return false;
  text = text.substr(JOURNAL_HEAD.size(), text.size() - JOURNAL_HEAD.size() - JOURNAL_END.size());
  std::vector<std::string_view> fields;
  while (!text.empty()) {
    const std::size_t end = text.find('\0');
    if (end == std::string_view::npos) return false;
    fields.push_back(text.substr(0, end));
    text.remove_prefix(end + 1);
  }
  if (fields.size() % 6 != 0) return false;
  const auto path = [&folder](std::string_view leaf) {
    return leaf.empty() ? std::string() : path_in(folder, leaf);
  };
  for (std::size_t i = 0; i < fields.size(); i += 6) {
    commit_step s;
    if (fields[i] != "put" && fields[i] != "drop") return false;
    s.put = fields[i] == "put";
    for (std::size_t f = 1; f <= 3; ++f)
      if (!fields[i + f].empty() && !plain_leaf(fields[i + f])) return false;
    if (fields[i + 1].empty() || (s.put && fields[i + 2].empty())) return false;
    if (!all_digits(fields[i + 4]) || !all_digits(fields[i + 5])) return false;
    s.name = path(fields[i + 1]);
    s.staged = path(fields[i + 2]);
    s.backup = path(fields[i + 3]);
    s.identity = {std::stoull(std::string(fields[i + 4])), std::stoull(std::string(fields[i + 5]))};
    steps.push_back(std::move(s));
  }
  return true;
}

bool same_file_at(const std::string& name, const file_identity& identity) {
  file_identity at;
  return !name.empty() && identity != file_identity{} && regular_file_at(name, at) &&
         at == identity;
}

// Takes back, last step first, whatever of `steps` was done: the new files
// out, the old ones back to their names. Each step is looked at on disk, so
// undoing twice, or after a kill while undoing, does no harm. False, with
// `problem`, when a new file cannot be taken away or an old one cannot go
// back; the other steps are undone still.
bool undo(const std::vector<commit_step>& steps, std::string& problem) {
  bool undone = true;
  for (std::size_t i = steps.size(); i-- > 0;) {
    const commit_step& s = steps[i];
    if (s.put && same_file_at(s.name, s.identity) && !remove_file(s.name)) {
      problem = "cannot take " + s.name + " away again: " + last_file_error();
      undone = false;
      continue;
    }
    file_identity kept;
    if (!s.backup.empty() && regular_file_at(s.backup, kept) && !move_file(s.backup, s.name)) {
      problem =
          "cannot put back " + s.name + " (its old file is " + s.backup + "): " + last_file_error();
      undone = false;
    }
    if (s.put && same_file_at(s.staged, s.identity)) (void)remove_file(s.staged);
  }
  return undone;
}

bool write_journal(const std::string& journal, const std::vector<commit_step>& steps,
                   const input_file& log, std::string& refused) {
  const std::string staged = staged_name(journal);
  const std::string text = journal_text(steps);
  output_file file;
  if (create_output(file, staged, log) && append_record(file, text.data(), text.size()) &&
      close_staged(file, staged) && move_file(staged, journal))
    return true;
  refused = journal + ": " + last_file_error();
  (void)remove_output(file, staged);
  return false;
}

}  // namespace

bool plain_leaf(std::string_view leaf) {
  return !leaf.empty() && leaf != "." && leaf != ".." && leaf.find('/') == std::string_view::npos &&
         leaf.find('\\') == std::string_view::npos && leaf.find(':') == std::string_view::npos;
}

bool read_own_record(const std::string& name, std::string& text) {
  input_file file;
  if (!open_input(file, name)) return false;
  char part[4096];
  for (std::ptrdiff_t got; (got = read_input(file, part, sizeof part)) != 0;) {
    if (got < 0) return false;
    text.append(part, static_cast<std::size_t>(got));
  }
  return true;
}

std::string lock_warning(std::string_view what) {
  return std::string("tarvik: warning: cannot lock ")
      .append(what)
      .append("; a second run at the same time could mix its files with this run's\n");
}

std::string folder_named(const std::string& folder) {
  return folder.empty() ? std::string("the working folder")
                        : std::string("the folder ").append(shown(folder));
}

std::string staged_name(const std::string& name) { return marked(name, ""); }

std::string backup_name(const std::string& name) { return marked(name, BACKUP_END); }

std::string journal_name(const std::string& folder) { return path_in(folder, JOURNAL); }

bool left_by_a_run(std::string_view entry) {
  const std::size_t mark = entry.rfind(STAGED_MARK);
  if (mark == std::string_view::npos || mark == 0) return false;
  std::string_view number = entry.substr(mark + STAGED_MARK.size());
  if (number.ends_with(BACKUP_END)) number.remove_suffix(BACKUP_END.size());
  return all_digits(number);
}

bool recover_folder(const std::string& folder, const std::vector<file_identity>& logs,
                    std::string& problem) {
  const std::string journal = journal_name(folder);
  file_identity found;
  if (regular_file_at(journal, found)) {
    std::string text;
    const bool read = read_own_record(journal, text);
    std::vector<commit_step> steps;
    if (!read || !read_journal(text, folder, steps)) {
      problem = "cannot undo the commit " + journal + " records: " +
                (read ? std::string("it is no journal of this program's") : last_file_error());
      return false;
    }
    if (!undo(steps, problem)) return false;
    if (!remove_file(journal)) {
      problem = "cannot remove " + journal + ": " + last_file_error();
      return false;
    }
  }
  // With its separator: some platforms list "D" as the names that begin so.
  for (const std::string& entry : directory_names(path_in(folder, ""))) {
    if (!left_by_a_run(entry)) continue;
    const std::string path = path_in(folder, entry);
    file_identity at;
    if (regular_file_at(path, at) && std::find(logs.begin(), logs.end(), at) == logs.end())
      (void)remove_file(path);
  }
  return true;
}

commit_outcome put_in_place(const std::vector<staged_file>& files, const input_file& log) {
  commit_outcome out;
  if (files.empty()) {
    out.done = true;
    return out;
  }
  const std::string folder = files.front().name->substr(0, last_component(*files.front().name));
  // Every name is looked at before anything changes, so that a name taken by
  // what may not be replaced changes nothing.
  for (const staged_file& f : files)
    if (!replaceable_output(*f.name, log)) {
      out.refused = *f.name + ": " + last_file_error();
      return out;
    }
  std::vector<commit_step> steps;
  file_identity old;
  for (const staged_file& f : files) {
    assert(f.name->substr(0, last_component(*f.name)) == folder);
    const bool old_there = regular_file_at(*f.name, old);
    if (f.wanted) {
      if (!close_staged(*f.file, *f.staged)) {
        out.refused = *f.name + ": " + last_file_error();
        return out;
      }
      steps.push_back(
          {*f.name, *f.staged, old_there ? backup_name(*f.name) : "", f.file->identity, true});
    } else {
      // An empty band's file that its first removal left: before anything
      // changes, so that a removal that fails again changes nothing.
      if (f.file != nullptr && f.staged != nullptr && !remove_output(*f.file, *f.staged)) {
        out.refused = *f.staged + ": " + last_file_error();
        return out;
      }
      if (old_there) steps.push_back({*f.name, "", backup_name(*f.name), {}, false});
    }
  }
  if (steps.empty()) {
    out.done = true;
    return out;
  }
  const std::string journal = journal_name(folder);
  if (!write_journal(journal, steps, log, out.refused)) return out;
  const auto undo_all = [&](const std::string& refused) {
    out.refused = refused;
    if (undo(steps, out.undo_problem) && !remove_file(journal) && !remove_file(journal))
      out.undo_problem = "cannot remove " + journal + ": " + last_file_error();
    return out;
  };
  for (const commit_step& s : steps) {
    if (!s.backup.empty() && !move_file(s.name, s.backup))
      return undo_all(s.name + ": " + last_file_error());
    if (s.put && !move_file(s.staged, s.name)) return undo_all(s.name + ": " + last_file_error());
  }
  // The commit: from here on the new files are the run's.
  if (!remove_file(journal)) return undo_all(journal + ": " + last_file_error());
  out.done = true;
  for (const commit_step& s : steps)
    if (!s.backup.empty() && !remove_file(s.backup))
      out.not_removed.push_back(s.backup + ": " + last_file_error());
  for (const staged_file& f : files)
    if (f.file != nullptr) f.file->identity = {};
  return out;
}

std::string commit_notes(const commit_outcome& commit) {
  std::string notes;
  // Names go into messages with their control bytes spelt out.
  if (!commit.refused.empty()) notes.append("tarvik: cannot write " + shown(commit.refused) + "\n");
  if (!commit.undo_problem.empty())
    notes.append("tarvik: " + shown(commit.undo_problem) +
                 "; the next run in this folder tries again\n");
  for (const std::string& kept : commit.not_removed)
    notes.append("tarvik: cannot remove " + shown(kept) +
                 "; the next run in this folder removes it\n");
  return notes;
}
