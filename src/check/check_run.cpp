#include "check/check_run.h"

#include <algorithm>
#include <functional>
#include <map>

#include "base/path_name.h"
#include "base/shift_jis.h"
#include "base/shown_text.h"
#include "check/check_outputs.h"
#include "check/check_reading.h"
#include "check/verdicts.h"
#include "log/log_format.h"
#include "platform/file.h"

namespace {

bool has_log_extension(std::string_view name) {
  if (extension_is(name, ".TXT")) return true;
  const std::vector<std::string_view> known = known_extensions();
  return std::any_of(known.begin(), known.end(),
                     [&](std::string_view k) { return extension_is(name, k); });
}

checked_log log_named(const std::string& name) {
  checked_log log;
  log.name = name;
  return log;
}

// The logs the words name: a file as it stands, a folder as the files in it
// with a log's extension, in the order of their names.
std::vector<checked_log> logs_named(const std::vector<std::string>& words, std::string& notes) {
  std::vector<checked_log> logs;
  for (const std::string& word : words) {
    input_file probe;
    if (open_input(probe, word)) {
      logs.push_back(log_named(word));
      continue;
    }
    const std::string reason = last_file_error();
    std::vector<std::string> names = directory_names(word);
    if (names.empty()) {
      logs.push_back(log_named(word));
      logs.back().problem = "cannot open it: " + reason;
      continue;
    }
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
      if (name == "." || name == "..") continue;
      const std::string path = path_in(word, name);
      input_file file;
      if (!open_input(file, path))
        notes.append("tarvik: " + shown(path) + ": passed over: no file\n");
      else if (!has_log_extension(name))
        notes.append("tarvik: " + shown(path) + ": passed over: not named as a log\n");
      else
        logs.push_back(log_named(path));
    }
  }
  return logs;
}

// Two logs of one call: the one given last is checked.
void leave_out_duplicates(std::vector<checked_log>& logs, std::string& notes) {
  std::map<std::string, std::size_t> last;
  for (std::size_t l = 0; l < logs.size(); ++l)
    if (logs[l].checked) last[logs[l].own_call] = l;
  for (std::size_t l = 0; l < logs.size(); ++l) {
    if (!logs[l].checked) continue;
    const std::size_t kept = last[logs[l].own_call];
    if (kept == l) continue;
    logs[l].checked = false;
    const std::string name = shown(logs[l].name);
    const std::string kept_name = shown(logs[kept].name);
    notes.append("tarvik: ")
        .append(name)
        .append(" and ")
        .append(kept_name)
        .append(" are both logs of ")
        .append(shown(logs[l].own_call))
        .append("; ")
        .append(kept_name)
        .append(" is checked, ")
        .append(name)
        .append(" is a duplicate log\n");
  }
}

void note_count(std::string& notes, const checked_log& log, std::int64_t count,
                std::string_view what) {
  if (count == 0) return;
  notes.append("tarvik: " + shown(log.name) + ": " + std::to_string(count) + " QSO" +
               (count == 1 ? "" : "s") + " " + std::string(what) + "\n");
}

bool is_a_log(const std::string& name, const std::vector<checked_log>& logs) {
  input_file file;
  if (!open_input(file, name)) return false;
  return std::any_of(logs.begin(), logs.end(), [&](const checked_log& l) {
    return l.identity == file.identity && l.identity != file_identity{};
  });
}

// Writes the file `name` from what `write` hands its callable, part by part;
// a file that cannot be written whole is removed again.
bool write_file(const std::string& name, const std::vector<checked_log>& logs, std::string& notes,
                const std::function<void(const std::function<void(std::string&)>&)>& write) {
  if (is_a_log(name, logs)) {
    notes.append("tarvik: cannot create " + shown(name) + ": it is one of the logs\n");
    return false;
  }
  const input_file none;
  output_file file;
  if (!create_output(file, name, none)) {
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
  if (!stored) {
    notes.append("tarvik: cannot write " + shown(name) + ": " + reason + "\n");
    remove_output(file, name);
  }
  return stored;
}

bool write_file(const std::string& name, std::string bytes, const std::vector<checked_log>& logs,
                std::string& notes) {
  return write_file(name, logs, notes,
                    [&](const std::function<void(std::string&)>& part) { part(bytes); });
}

}  // namespace

check_outcome check_contest(const check_request& request) {
  check_outcome out;
  if (request.output_dir && !usable_output_dir(*request.output_dir)) {
    out.notes =
        "tarvik: cannot write into " + shown(*request.output_dir) + ": " + last_file_error() + "\n";
    out.status = 1;
    return out;
  }
  std::vector<checked_log> logs = logs_named(request.words, out.notes);
  read_checked_logs(logs);
  for (const checked_log& log : logs)
    if (!log.problem.empty())
      out.notes.append("tarvik: " + shown(log.name) + ": " + log.problem + "; not checked\n");
  leave_out_duplicates(logs, out.notes);
  if (std::none_of(logs.begin(), logs.end(), [](const checked_log& l) { return l.checked; })) {
    out.notes.append("tarvik: no log could be checked\n");
    out.status = 1;
    return out;
  }
  const check_verdicts v = check_logs_against(logs, {request.by_mode, request.window});
  for (std::size_t l = 0; l < logs.size(); ++l) {
    const checked_log& log = logs[l];
    if (!log.checked) continue;
    note_count(out.notes, log, log.skipped.no_call + log.qsos.too_long,
               "without a call, not checked");
    note_count(out.notes, log, log.skipped.unknown_band, "on no band of the table, not checked");
    note_count(out.notes, log, log.skipped.cut_short, "cut short, not checked");
    note_count(out.notes, log, log.skipped.damaged, "damaged, not checked");
    note_count(out.notes, log, log.qsos.untimed, "without a time that can be read, unchecked");
    if (v.logs[l].offset != 0)
      out.notes.append("tarvik: " + shown(log.name) + ": its clock is taken as " +
                       offset_text(v.logs[l].offset) + " h off\n");
  }
  const std::string dir = request.output_dir ? *request.output_dir : std::string();
  const auto path = [&](const std::string& name) { return path_in(dir, name); };
  bool written = write_file(
      path("CHECK.CSV"), logs, out.notes,
      [&](const std::function<void(std::string&)>& part) { write_check_csv(logs, v, part); });
  for (std::size_t l = 0; l < logs.size(); ++l)
    if (logs[l].checked)
      written = write_file(path(report_name(logs[l].own_call)), check_report(logs, v, l), logs,
                           out.notes) &&
                written;
  if (request.html)
    written = write_file(path("CHECK.HTML"), check_page(logs, v), logs, out.notes) && written;
  out.text = check_table(logs, v);
  if (!written) out.status = 1;
  return out;
}
