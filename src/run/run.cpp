#include "run/run.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/band_file.h"
#include "base/band_set.h"
#include "base/failure.h"
#include "base/path_name.h"
#include "base/qso_place.h"
#include "base/record_room.h"
#include "base/shift_jis.h"
#include "base/shown_text.h"
#include "base/staging.h"
#include "check/check_run.h"
#include "log/call_likeness.h"
#include "log/distribution.h"
#include "log/log_format.h"
#include "log/log_identity.h"
#include "log/log_look.h"
#include "log/log_lookup.h"
#include "log/log_reader.h"
#include "platform/console.h"
#include "platform/file.h"
#include "run/band_sheets.h"
#include "run/environment.h"
#include "run/notes.h"
#include "run/options.h"
#include "run/page_output.h"
#include "run/run_locks.h"
#include "run/staged_files.h"
#include "sheet/html_page.h"

namespace {

int run_check(const options& opts, report& out) {
  const check_outcome checked = check_contest({opts.logs,
                                               opts.by_mode,
                                               opts.window,
                                               opts.html,
                                               opts.every_skipped,
                                               opts.output_dir,
                                               {},
                                               opts.contest,
                                               opts.period});
  out.text.append(checked.text);
  out.notes.append(checked.notes);
  return checked.status;
}

// Before anything is printed or written: the folder is the user's word.
bool output_dir_usable(const std::optional<std::string>& output_dir, report& out) {
  if (!output_dir || usable_output_dir(*output_dir)) return true;
  out.notes.append("tarvik: cannot write into ")
      .append(shown(*output_dir))
      .append(": ")
      .append(last_file_error())
      .append("\n");
  return false;
}

// Opens the log under the first of the names it may have, or ends the run
// with every name tried.
log_lookup open_typed_log(input_file& file, const std::string& typed, report& out) {
  std::string typed_base = typed;
  // Only the file's own name is upper-cased; a directory is kept as typed.
  upper_ascii(typed_base, last_component(typed_base));
  log_lookup lookup = open_log(file, typed_base, typed);
  if (!lookup.alike.empty()) {
    std::string names;
    for (std::size_t i = 0; i < lookup.alike.size(); ++i)
      names.append(i == 0                         ? ""
                   : i + 1 == lookup.alike.size() ? " and "
                                                  : ", ")
          .append(shown(lookup.alike[i]));
    out.notes.append("tarvik: cannot open the log ")
        .append(shown(typed))
        .append(": ")
        .append(names)
        .append(" differ only in case: give the name of the one to read as it is spelt\n");
    fail(operation::DISTRIBUTE, "Open Error");
  }
  if (!lookup.opened) {
    out.notes.append("tarvik: cannot open the log ")
        .append(shown(typed))
        .append(": ")
        .append(shown(lookup.name))
        .append(": ")
        .append(lookup.reason);
    if (!lookup.other.empty()) out.notes.append("; ").append(shown(lookup.other));
    out.notes.append("\ntarvik: names tried: ")
        .append(shown(names_tried(typed_base, typed)))
        .append("\n");
    fail(operation::DISTRIBUTE, "Open Error");
  }
  return lookup;
}

// What the band files are named after: beside the log, or in the folder
// asked for under the log's own name.
std::string band_file_base(const std::string& beside_log,
                           const std::optional<std::string>& output_dir) {
  if (!output_dir) return beside_log;
  return path_in(*output_dir, std::string_view(beside_log).substr(last_component(beside_log)));
}

// A log the system could not read is named, with the system's reason as the
// reader kept it when the read failed, beside the console line the failure of
// `step` ends the run with.
template <typename F>
auto reading_log(const log_reader& log, const std::string& name, report& out, F&& step) {
  try {
    return step();
  } catch (const run_failure&) {
    if (log.failed) out.notes.append(read_error_note(name, log.failure));
    throw;
  }
}

// What the run knows of its log once it is recognised.
struct log_started {
  recognised_log recognised;
  bool more_than_first_line;
  log_identity at_start;  // read only for the page
  log_look look;          // from its first bytes
  kind_taken taken;       // why it was read as its kind
};

// Starts reading the log, `inner` being for the log a summary sheet holds,
// and tells its kind.
log_started start_log(log_reader& log, log_reader& inner, input_file& file, const std::string& name,
                      bool for_page) {
  const bool readable =
      or_out_of_memory(operation::DISTRIBUTE, [&] { return start_reading(log, file); });
  if (!readable) fail(operation::DISTRIBUTE, "Open Error");
  const std::string_view start = log_start(log);
  const bool more_than_first_line = holds_more_than_first_line(start);
  // Read while the start is at hand, as unwrapping a summary sheet reads on:
  // the page names whose log it is.
  log_identity at_start = for_page ? identity_of_log(start) : log_identity{};
  const recognised_log recognised = or_out_of_memory(
      operation::DISTRIBUTE, [&] { return recognise_log(name, file, log, inner); });
  // A saved file is binary by nature; a text log had better be text.
  const log_look look = recognised.format.saved() ? log_look::text : look_of_file(file);
  return {recognised, more_than_first_line, std::move(at_start), look,
          kind_taken_of(recognised, name)};
}

// The set of the format's bands, their large bands' records in `room`.
band_set bands_of(std::array<band_file, BAND_COUNT>& files, record_room& room,
                  const log_format& format) {
  for (band_file& file : files) file.room = &room;
  return {files, format.band_count};
}

void create_bands(const band_set& bands, const std::string& base, const input_file& log,
                  report& out) {
  std::string refused;
  try {
    or_out_of_memory(operation::DISTRIBUTE, [&] { create_band_files(bands, base, log, refused); });
  } catch (const run_failure&) {
    if (!refused.empty())
      out.notes.append("tarvik: cannot create ").append(shown(refused)).append("\n");
    throw;
  }
}

// Every QSO of the log into its band file; what reading took is free for
// the sheets afterwards.
distribution_counts distribute_log(const log_started& started, log_reader& log, log_reader& inner,
                                   const options& opts, const band_set& bands, qso_places& places,
                                   report& out) {
  print(out, "now distributing.  Wait...\r");
  distribution_counts counts =
      distribute(started.recognised.qsos, started.recognised.format, opts.by_mode, bands,
                 opts.dupes ? &places : nullptr, opts.every_skipped);
  stop_reading(inner);
  stop_reading(log);
  print(out, "just distributed ...                 \n");
  return counts;
}

// A log that looked like text at its start may still hold binary further on.
log_look look_of_log(const log_started& started, const distribution_counts& counts,
                     const band_set& bands) {
  if (started.look == log_look::text && !started.recognised.format.saved() &&
      counts.control_bytes && entries_hold_binary(bands))
    return log_look::binary;
  return started.look;
}

sheets_wanted sheets_of(const options& opts, const log_format& format, const std::string& log_name,
                        bool saved, const qso_places& places) {
  return {.layout = {opts.per_line, format.column_width, format.keyed_by, opts.by_mode, opts.utf8},
          .page = opts.html,
          .dupes = opts.dupes,
          .naming = {log_name, opts.by_mode, saved},
          .places = &places};
}

std::int64_t seconds_now() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

void make_page(output_file& file, const std::string& name, const std::string& staged,
               const page_log& log, const options& opts, sheets_built& sheets,
               const input_file& log_file, report& out) {
  const page_input page = page_of(
      log, opts, sheets, date_made(std::getenv("SOURCE_DATE_EPOCH"), seconds_now(), out.notes));
  write_page(file, name, staged, page, log_file, out);
}

}  // namespace

int run(const std::vector<std::string>& words, report& out) {
  std::string why;
  const std::optional<options> parsed = parse_arguments(words, why);
  if (!parsed) {
    print_refusal(out, why, words.empty(), console_state());
    return 1;
  }
  const options& opts = *parsed;
  if (opts.what == action::help) {
    print_help(out);
    return 0;
  }
  if (opts.what == action::version) {
    print_version(out);
    return 0;
  }
  if (opts.check) return run_check(opts, out);
  out.colour = colour_wanted({std::getenv("NO_COLOR"), std::getenv("CLICOLOR_FORCE"),
                              std::getenv("TERM"), standard_output_is_console()});
  if (!output_dir_usable(opts.output_dir, out)) return 1;
  print_banner(out);

  input_file log_file;
  const log_lookup lookup = open_typed_log(log_file, opts.typed, out);
  const std::string& log_name = lookup.name;
  const std::string base = band_file_base(lookup.base, opts.output_dir);
  folder_lock output_lock;
  lock_for_run(log_file, output_lock, base, log_name, out);
  log_reader log;
  log_reader inner;
  const log_started started = reading_log(
      log, log_name, out, [&] { return start_log(log, inner, log_file, log_name, opts.html); });
  const log_format& format = started.recognised.format;
  const bool saved = started.recognised.format.saved();
  print(out, format.recognition);

  // The records of large bands in one room of table memory; declared before
  // the bands, which must not outlive it.
  record_room records_room(static_cast<std::size_t>(format.band_count), MAX_ENTRIES + 1);
  std::array<band_file, BAND_COUNT> band_files;
  const band_set bands = bands_of(band_files, records_room, format);
  const std::string page_name = base + ".HTML";
  output_file page_file;
  const std::string page_staged = staged_name(page_name);
  staged_run staged{bands, page_file, page_staged, out};
  create_bands(bands, base, log_file, out);
  qso_places places;
  const distribution_counts counts = reading_log(log, log_name, out, [&] {
    return distribute_log(started, log, inner, opts, bands, places, out);
  });
  const log_look look = look_of_log(started, counts, bands);
  // Looked at before the sheets give up their long entries; a file refused
  // as no text log has been warned of already.
  const std::string misread =
      look == log_look::text
          ? misread_warning(log_name, started.taken, likeness_of_entries(bands, opts.by_mode))
          : std::string();
  sheets_built sheets = build_sheets(bands, sheets_of(opts, format, log_name, saved, places), out);
  if (opts.html)
    make_page(page_file, page_name, page_staged,
              {log_name, kind_name(started.recognised), japanese_kind_name(started.recognised),
               saved, started.at_start},
              opts, sheets, log_file, out);
  put_files_in_place(bands, opts.html ? &page_file : nullptr, page_name, page_staged, log_file,
                     out);
  staged.in_place = true;
  print_total(out, sheets.total);
  // Spelt straight into the report, which holds them once; the calls are the
  // log's, and on the console their control bytes are spelt out.
  out.text.reserve(out.text.size() + dupe_text_size(sheets.dupes));
  std::string line;
  for (std::size_t i = 0; i < sheets.dupes.found.size(); ++i) {
    line.clear();
    append_dupe_line(sheets.dupes, i, ENGLISH_DUPE_WORDS, line);
    out.text.append(shown(line)).append("\n");
  }
  out.notes.append(run_notes(log_name, !saved && started.more_than_first_line, counts, sheets.total,
                             look, misread));
  return 0;
}
