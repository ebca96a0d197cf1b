#include "check/check_run.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "base/path_name.h"
#include "base/shift_jis.h"
#include "base/shown_text.h"
#include "base/staging.h"
#include "check/check_outputs.h"
#include "check/check_reading.h"
#include "check/contest_check.h"
#include "check/results_outputs.h"
#include "check/submitted_logs.h"
#include "check/verdicts.h"
#include "log/log_format.h"
#include "log/skipped_qsos.h"
#include "platform/console.h"
#include "platform/file.h"

namespace {

// A spreadsheet's export is a table of its own kind, known by its header
// row, not by an extension: a folder's .CSV and .TSV files are read as logs
// (an earlier check's own CHECK.CSV is passed over by its list).
bool has_log_extension(std::string_view name) {
  if (extension_is(name, ".TXT") || extension_is(name, ".CSV") || extension_is(name, ".TSV"))
    return true;
  const std::vector<std::string_view> known = known_extensions();
  return std::any_of(known.begin(), known.end(),
                     [&](std::string_view k) { return extension_is(name, k); });
}

std::vector<std::string> outputs_of_last_check(const std::string& dir);

checked_log log_named(const std::string& name) {
  checked_log log;
  log.name = name;
  return log;
}

// The logs the words name: a file as it stands, a folder as the files in it
// with a log's extension, in the order of their names. A file named twice
// (as a word and in a folder, say) is taken the first time only.
std::vector<checked_log> logs_named(const std::vector<std::string>& words, std::string& notes) {
  std::vector<checked_log> logs;
  std::map<std::string, std::size_t> by_name;
  std::map<std::pair<std::uint64_t, std::uint64_t>, std::size_t> by_identity;
  // False where the file was named before.
  const auto add = [&](const std::string& name, const file_identity& identity) {
    std::size_t before = logs.size();
    if (const auto named = by_name.find(name); named != by_name.end()) {
      before = named->second;
    } else if (identity != file_identity{}) {
      const auto [at, fresh] =
          by_identity.try_emplace({identity.device, identity.file}, logs.size());
      if (!fresh) before = at->second;
    }
    if (before == logs.size()) {
      by_name.emplace(name, logs.size());
      logs.push_back(log_named(name));
      logs.back().identity = identity;
      return true;
    }
    const std::string& first = logs[before].name;
    std::string note = "tarvik: ";
    if (first == name)
      note.append(shown(name)).append(" is given twice: it is read once\n");
    else
      note.append(shown(first))
          .append(" and ")
          .append(shown(name))
          .append(" are one file given twice: it is read once, as ")
          .append(shown(first))
          .append("\n");
    notes.append(note);
    return false;
  };
  for (const std::string& word : words) {
    input_file probe;
    if (open_input(probe, word)) {
      add(word, probe.identity);
      continue;
    }
    const std::string reason = last_file_error();
    std::vector<std::string> names = directory_names(word);
    if (names.empty()) {
      if (add(word, {})) logs.back().problem = "cannot open it: " + reason;
      continue;
    }
    std::sort(names.begin(), names.end());
    // A check whose outputs went into the folder of its logs must not read
    // them as logs the next time.
    const std::vector<std::string> listed = outputs_of_last_check(word);
    const std::unordered_set<std::string> outputs(listed.begin(), listed.end());
    for (const std::string& name : names) {
      if (name == "." || name == "..") continue;
      const std::string path = path_in(word, name);
      input_file file;
      if (!open_input(file, path))
        notes.append("tarvik: " + shown(path) + ": passed over: no file\n");
      else if (outputs.contains(path))
        notes.append("tarvik: " + shown(path) + ": passed over: an output of the last check\n");
      else if (!has_log_extension(name))
        notes.append("tarvik: " + shown(path) + ": passed over: not named as a log\n");
      else
        add(path, file.identity);
    }
  }
  return logs;
}

void note_count(std::string& notes, const checked_log& log, std::int64_t count,
                std::string_view what) {
  if (count == 0) return;
  notes.append("tarvik: " + shown(log.name) + ": " + std::to_string(count) + " QSO" +
               (count == 1 ? "" : "s") + " " + std::string(what) + "\n");
}

// The files of the logs, by identity: no output is written over one. Sorted,
// as every output of a check of many logs asks.
struct log_files {
  std::vector<std::pair<std::uint64_t, std::uint64_t>> identities;
  explicit log_files(const std::vector<checked_log>& logs) {
    for (const checked_log& l : logs)
      if (l.identity != file_identity{})
        identities.emplace_back(l.identity.device, l.identity.file);
    std::sort(identities.begin(), identities.end());
  }
};

bool is_a_log(const std::string& name, const log_files& logs) {
  input_file file;
  if (!open_input(file, name)) return false;
  return file.identity != file_identity{} &&
         std::binary_search(logs.identities.begin(), logs.identities.end(),
                            std::pair{file.identity.device, file.identity.file});
}

// The outputs of a check while they are staged: taken away again unless
// they were put in place.
struct staged_outputs {
  std::vector<std::string> names;
  std::vector<std::string> staged;
  std::deque<output_file> files;
  // Each name's place in `names`: a check of many logs writes as many reports.
  std::unordered_map<std::string, std::size_t> at;
  bool in_place = false;

  staged_outputs() = default;
  staged_outputs(const staged_outputs&) = delete;
  staged_outputs& operator=(const staged_outputs&) = delete;
  ~staged_outputs() {
    if (in_place) return;
    for (std::size_t i = 0; i < files.size(); ++i) (void)remove_output(files[i], staged[i]);
  }
};

// The output folder this check made because nothing stood at its name: taken
// away again unless the check's outputs were put in place there. Only an
// empty folder is removed, so whatever else came into it stays.
struct made_folder {
  std::string dir;
  bool made = false;
  bool kept = false;

  made_folder() = default;
  made_folder(const made_folder&) = delete;
  made_folder& operator=(const made_folder&) = delete;
  ~made_folder() {
    if (made && !kept) (void)remove_directory(dir);
  }
};

// Makes `dir` where nothing stands at its name, its last component only: a
// folder named in a command that says where the results go, and that is
// not there yet, is for this check to make. False, with the note, when it
// cannot be made or is no folder to write into.
bool ready_output_dir(const std::string& dir, made_folder& folder, std::string& notes) {
  if (!dir.empty() && !anything_at(dir)) {
    if (make_directory(dir)) {
      folder.dir = dir;
      folder.made = true;
    } else {
      const std::string why = last_file_error();
      const bool absent = last_file_error_is_absence();
      // Another run may have made it in between: then it is used as it is.
      if (!anything_at(dir)) {
        notes = "tarvik: cannot make the folder " + shown(dir) + ": " + why;
        notes.append(absent
                         ? " (only its last folder is made: the folder it goes in must be there)\n"
                         : "\n");
        return false;
      }
    }
  }
  if (usable_output_dir(dir)) return true;
  notes = "tarvik: cannot write into " + shown(dir) + ": " + last_file_error() + "\n";
  return false;
}

// Stages the file `name` from what `write` hands its callable, part by part;
// false, with the note, when it cannot be written whole.
bool write_file(const std::string& name, const log_files& logs, std::string& notes,
                staged_outputs& outputs,
                const std::function<void(const std::function<void(std::string&)>&)>& write) {
  if (is_a_log(name, logs)) {
    notes.append("tarvik: cannot create " + shown(name) + ": it is one of the logs\n");
    return false;
  }
  const input_file none;
  // Two reports of one name: the later is the one written, as it always was.
  const auto [named, fresh] = outputs.at.try_emplace(name, outputs.names.size());
  const std::size_t at = named->second;
  if (fresh) {
    outputs.names.push_back(name);
    outputs.staged.push_back(staged_name(name));
    outputs.files.emplace_back();
  }
  output_file& file = outputs.files[at];
  if (!create_output(file, outputs.staged[at], none)) {
    notes.append("tarvik: cannot create " + shown(name) + ": " + last_file_error() + "\n");
    return false;
  }
  bool stored = true;
  std::string reason;
  write([&](std::string& part) {
    if (stored && !append_output(file, part.data(), part.size())) {
      stored = false;
      reason = last_file_error();
    }
    part.clear();
  });
  if (stored && !close_output(file)) {
    stored = false;
    reason = last_file_error();
  }
  if (!stored) notes.append("tarvik: cannot write " + shown(name) + ": " + reason + "\n");
  return stored;
}

bool write_file(const std::string& name, std::string bytes, const log_files& logs,
                std::string& notes, staged_outputs& outputs) {
  return write_file(name, logs, notes, outputs,
                    [&](const std::function<void(std::string&)>& part) { part(bytes); });
}

// What a check keeps in the folder of its outputs: the names of the outputs
// it put there, so that the next check takes away those it has none of.
constexpr std::string_view OUTPUT_LIST = ".tarvik-check";
constexpr std::string_view OUTPUT_LIST_HEAD = "tarvik check outputs 1\n";

std::string output_list(const std::vector<std::string>& names) {
  std::string text(OUTPUT_LIST_HEAD);
  for (const std::string& name : names) text.append(name.substr(last_component(name))).append("\n");
  return text;
}

// The outputs the last check put into `dir`, as the list it kept says; none
// where there is no list or it is not one.
std::vector<std::string> outputs_of_last_check(const std::string& dir) {
  std::string text;
  if (!read_own_record(path_in(dir, OUTPUT_LIST), text)) return {};
  if (!text.starts_with(OUTPUT_LIST_HEAD) || !text.ends_with('\n')) return {};
  std::vector<std::string> names;
  std::string_view rest = std::string_view(text).substr(OUTPUT_LIST_HEAD.size());
  while (!rest.empty()) {
    const std::string_view leaf = rest.substr(0, rest.find('\n'));
    rest.remove_prefix(leaf.size() + 1);
    if (plain_leaf(leaf)) names.push_back(path_in(dir, leaf));
  }
  return names;
}

void say_waiting() {
  write_standard_error("tarvik: another run is using this folder; waiting for it to finish\n");
}

// Puts the staged outputs in place in one commit, with the list of them,
// and takes away the outputs of the last check that this one has none of.
bool put_outputs_in_place(staged_outputs& outputs, const std::string& dir, const log_files& logs,
                          std::string& notes) {
  std::vector<std::string> gone;
  std::unordered_set<std::string> seen;
  for (const std::string& old : outputs_of_last_check(dir)) {
    file_identity at;
    if (!outputs.at.contains(old) && !seen.contains(old) && regular_file_at(old, at) &&
        !is_a_log(old, logs)) {
      gone.push_back(old);
      seen.insert(old);
    }
  }
  if (!write_file(path_in(dir, OUTPUT_LIST), output_list(outputs.names), logs, notes, outputs))
    return false;
  std::vector<staged_file> files;
  for (std::size_t i = 0; i < outputs.names.size(); ++i)
    files.push_back({&outputs.names[i], &outputs.staged[i], &outputs.files[i], true});
  for (const std::string& old : gone) files.push_back({&old, nullptr, nullptr, false});
  const input_file none;
  const commit_outcome put = put_in_place(files, none);
  notes.append(commit_notes(put));
  outputs.in_place = put.done;
  return put.done;
}

// The rules the check applies after the matching, where it is asked to:
// the definition, its period given or overridden by --period; or --period
// alone. False, with the note, when the definition cannot be had.
bool rules_asked_for(const check_request& request, std::optional<contest_rules_given>& rules,
                     std::string& notes) {
  if (!request.contest && !request.contest_period) return true;
  rules.emplace();
  if (request.contest) {
    if (!load_contest(*request.contest, rules->def, notes)) return false;
    rules->scored = true;
  } else {
    rules->def.bands.fill(true);
  }
  if (request.contest_period) {
    contest_period whole{request.contest_period->first, request.contest_period->second, {}};
    whole.bands = rules->def.bands;
    rules->def.periods = {whole};
  }
  return true;
}

// The contest's time, both ends in, from the first start to the last end.
std::optional<qso_period> period_of(const std::optional<contest_rules_given>& rules,
                                    const std::optional<qso_period>& given) {
  if (!rules || rules->def.periods.empty()) return given;
  qso_period p{rules->def.periods.front().start, rules->def.periods.front().end - 1};
  for (const contest_period& x : rules->def.periods) {
    p.from = std::min(p.from, x.start);
    p.to = std::max(p.to, x.end - 1);
  }
  return p;
}

}  // namespace

check_outcome check_contest(const check_request& request) {
  check_outcome out;
  std::optional<contest_rules_given> rules;
  if (!rules_asked_for(request, rules, out.notes)) {
    out.status = 1;
    return out;
  }
  // Declared first, so that it is taken away last, after the staged outputs.
  made_folder folder;
  if (request.output_dir && !ready_output_dir(*request.output_dir, folder, out.notes)) {
    out.status = 1;
    return out;
  }
  std::vector<checked_log> logs = logs_named(request.words, out.notes);
  for (checked_log& log : logs) {
    log.skipped.name_every = request.every_skipped;
    log.keeps_exchanges = rules && rules->scored;
  }
  read_checked_logs(logs);
  for (const checked_log& log : logs)
    if (log.no_log)
      out.notes.append("tarvik: " + shown(log.name) + ": not checked: " + log.problem + "\n");
    else if (!log.problem.empty())
      out.notes.append("tarvik: " + shown(log.name) + ": " + log.problem + "; not checked\n");
  leave_out_duplicates(logs, period_of(rules, request.period), out.notes);
  if (std::none_of(logs.begin(), logs.end(), [](const checked_log& l) { return l.checked; })) {
    out.notes.append("tarvik: no log could be checked\n");
    out.status = 1;
    return out;
  }
  // A contest whose dupes are per mode has its QSOs matched by mode, so that
  // the matching sets aside no QSO that the rules let stand.
  const bool by_mode = request.by_mode ||
                       (rules && rules->scored && rules->def.dupes == dupe_rule::per_band_and_mode);
  check_verdicts v = check_logs_against(logs, {by_mode, request.window});
  leave_unchecked_the_stations_without_a_log(logs, v);
  std::optional<contest_results> results;
  if (rules) results = judge_contest(*rules, logs, v);
  const contest_results* contest = results ? &*results : nullptr;
  for (std::size_t l = 0; l < logs.size(); ++l) {
    const checked_log& log = logs[l];
    if (!log.checked) continue;
    note_count(out.notes, log, log.skipped.no_call + log.qsos.too_long,
               "without a call, not checked");
    note_count(out.notes, log, log.skipped.unknown_band, "on no band of the table, not checked");
    note_count(out.notes, log, log.skipped.cut_short, "cut short, not checked");
    note_count(out.notes, log, log.skipped.damaged, "damaged, not checked");
    out.notes.append(skipped_place_lines(log.name, log.skipped));
    note_count(out.notes, log, log.qsos.untimed, "without a time that can be read, unchecked");
    if (log.qsos.order_guessed)
      out.notes.append("tarvik: warning: " + shown(log.name) + ": its dates such as " +
                       shown(log.qsos.open_date) + " could be day or month first; read as " +
                       (log.qsos.read_day_first ? "day/month/year" : "month/day/year") + "\n");
    if (v.logs[l].offset != 0)
      out.notes.append("tarvik: " + shown(log.name) + ": its clock is taken as " +
                       offset_words(v.logs[l].offset) + " off\n");
  }
  const std::string dir = request.output_dir ? *request.output_dir : std::string();
  const auto path = [&](const std::string& name) { return path_in(dir, name); };
  // Two checks, or a check and a run, into one folder take turns; a commit
  // a killed one left there is undone first.
  folder_lock locked;
  if (!lock_output_dir(locked, dir, say_waiting)) {
    out.notes.append(lock_warning(folder_named(dir) + ": " + last_file_error()));
  } else {
    std::vector<file_identity> identities;
    identities.reserve(logs.size());
    for (const checked_log& log : logs) identities.push_back(log.identity);
    std::string problem;
    if (!recover_folder(dir, identities, problem)) {
      out.notes.append("tarvik: " + problem + "\n");
      out.status = 1;
      return out;
    }
  }
  staged_outputs outputs;
  const log_files files(logs);
  bool written = write_file(path("CHECK.CSV"), files, out.notes, outputs,
                            [&](const std::function<void(std::string&)>& part) {
                              write_check_csv(logs, v, part, contest);
                            });
  if (contest != nullptr && contest->scored)
    written = write_file(path("RESULTS.CSV"), results_csv(logs, v, *contest), files, out.notes,
                         outputs) &&
              written;
  for (std::size_t l = 0; l < logs.size(); ++l)
    if (logs[l].checked)
      written = write_file(path(report_name(logs[l].own_call)), check_report(logs, v, l, contest),
                           files, out.notes, outputs) &&
                written;
  if (request.html)
    written =
        write_file(path("CHECK.HTML"), check_page(logs, v, contest), files, out.notes, outputs) &&
        written;
  written = written && put_outputs_in_place(outputs, dir, files, out.notes);
  folder.kept = outputs.in_place;
  out.text = check_table(logs, v, contest);
  if (!written) out.status = 1;
  return out;
}
