#include "run/run.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "base/band_file.h"
#include "base/band_set.h"
#include "base/failure.h"
#include "base/path_name.h"
#include "base/shift_jis.h"
#include "base/staging.h"
#include "check/check_run.h"
#include "log/distribution.h"
#include "log/log_format.h"
#include "log/log_identity.h"
#include "log/log_look.h"
#include "log/log_lookup.h"
#include "log/log_reader.h"
#include "platform/console.h"
#include "platform/file.h"
#include "platform/language.h"
#include "run/environment.h"
#include "run/notes.h"
#include "run/options.h"
#include "sheet/dupe_list.h"
#include "sheet/html_page.h"
#include "sheet/sheet_builder.h"
#include "sheet/sheet_groups.h"

namespace {

// What the band files are named after: beside the log, or in the folder
// asked for under the log's own name.
std::string band_file_base(const std::string& beside_log,
                           const std::optional<std::string>& output_dir) {
  if (!output_dir) return beside_log;
  return path_in(*output_dir, std::string_view(beside_log).substr(last_component(beside_log)));
}

// The date the sheets are made, as the page shows it: the day of
// SOURCE_DATE_EPOCH when it is set, so that a build or a test gets the same
// bytes every time; else today's, both in UTC.
std::string date_made(report& out) {
  std::int64_t seconds = std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
  if (const char* const value = std::getenv("SOURCE_DATE_EPOCH")) {
    if (const std::optional<std::int64_t> given = read_epoch(value))
      seconds = *given;
    else
      out.notes.append("tarvik: SOURCE_DATE_EPOCH=")
          .append(value)
          .append(" is not a count of seconds; today's date is used\n");
  }
  const std::chrono::sys_days day{std::chrono::floor<std::chrono::days>(
      std::chrono::sys_seconds{std::chrono::seconds{seconds}})};
  const std::chrono::year_month_day date{day};
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return text;
}

// Writes the page under `staged` through the rules of the band files; a page
// that cannot be written whole ends the run as a sheet's write error.
void write_page(output_file& file, const std::string& name, const std::string& staged,
                const std::string& text, const input_file& log, report& out) {
  if (!replaceable_output(name, log) || !create_output(file, staged, log)) {
    out.notes.append("tarvik: cannot create ").append(name).append(": ").append(last_file_error());
    out.notes.append("\n");
    fail(operation::BUILD_SHEET, "Write Error");
  }
  if (!append_output(file, text.data(), text.size()) || !close_output(file)) {
    out.notes.append("tarvik: cannot write ").append(name).append(": ").append(last_file_error());
    out.notes.append("\n");
    fail(operation::BUILD_SHEET, "Write Error");
  }
}

// Every file the run writes is staged until all are complete. Until they are
// in place, a failure, however it comes, takes the staged ones away again and
// names the files whose writes failed, with the system's reason.
struct staged_run {
  band_set bands;
  output_file& page;
  const std::string& page_staged;
  report& out;
  bool in_place = false;

  ~staged_run() {
    if (in_place) return;
    for (band_file& band : bands) remove_output(band.file, band.staged);
    remove_output(page, page_staged);
    // Without memory for a note the run still ends with its message.
    try {
      for (const band_file& band : bands)
        if (band.failed)
          out.notes.append("tarvik: cannot write ")
              .append(band.name)
              .append(": ")
              .append(file_error_text(band.error))
              .append("\n");
    } catch (const std::bad_alloc&) {
    }
  }
};

// Once every file is complete: the sheets and the page go in place, and the
// old files of bands left empty go.
void put_files_in_place(band_set bands, output_file* page, const std::string& page_name,
                        const std::string& page_staged, const input_file& log, report& out) {
  std::string refused;
  const bool put = or_out_of_memory(operation::BUILD_SHEET, [&] {
    std::vector<staged_file> files;
    for (band_file& band : bands)
      files.push_back({&band.name, &band.staged, &band.file, band.lines > 0});
    if (page != nullptr) files.push_back({&page_name, &page_staged, page, true});
    return put_in_place(files, log, refused);
  });
  if (!put) {
    out.notes.append("tarvik: cannot write " + refused + "\n");
    fail(operation::BUILD_SHEET, "Write Error");
  }
}

// The names the run's files go under, and a page's: what a killed run may
// have left staged for.
std::vector<std::string> names_of_files(const std::string& base) {
  std::vector<std::string> names;
  for (const band_row& row : BANDS) names.push_back(base + std::string(row.extension));
  names.push_back(base + ".HTML");
  return names;
}

void say_waiting() {
  write_standard_error("tarvik: another run is using this log; waiting for it to finish\n");
}

}  // namespace

int run(const std::vector<std::string>& words, report& out) {
  std::string why;
  const std::optional<options> parsed = parse_arguments(words, why);
  if (!parsed) {
    out.notes.append(why);
    print_usage(out);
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
  if (opts.check) {
    const check_outcome checked =
        check_contest({opts.logs, opts.by_mode, opts.window, opts.html, opts.output_dir});
    out.text.append(checked.text);
    out.notes.append(checked.notes);
    return checked.status;
  }
  out.colour = colour_wanted({std::getenv("NO_COLOR"), std::getenv("CLICOLOR_FORCE"),
                              std::getenv("TERM"), standard_output_is_console()});
  // Before anything is printed or written: the folder is the user's word.
  if (opts.output_dir && !usable_output_dir(*opts.output_dir)) {
    out.notes.append("tarvik: cannot write into ")
        .append(*opts.output_dir)
        .append(": ")
        .append(last_file_error())
        .append("\n");
    return 1;
  }
  print_banner(out);

  std::string typed_base = opts.typed;
  // Only the file's own name is upper-cased; a directory is kept as typed.
  upper_ascii(typed_base, last_component(typed_base));

  input_file log_file;
  const log_lookup lookup = open_log(log_file, typed_base, opts.typed);
  if (!lookup.opened) {
    out.notes.append("tarvik: cannot open the log " + opts.typed + ": " + lookup.name + ": " +
                     lookup.reason + (lookup.other.empty() ? "" : "; " + lookup.other) + "\n" +
                     "tarvik: names tried: " + names_tried(typed_base, opts.typed) + "\n");
    fail(operation::DISTRIBUTE, "Open Error");
  }
  const std::string& log_name = lookup.name;
  const std::string base = band_file_base(lookup.base, opts.output_dir);
  // Two runs on one log would write the same band files: the second waits.
  lock_input(log_file, say_waiting);
  // So would two runs on logs of one name, from one folder or two, into one
  // folder. The log's lock comes first in every run, so none waits for a log
  // while it holds a folder.
  folder_lock output_lock;
  const std::string page_name = base + ".HTML";
  if (lock_output_dir(output_lock, base.substr(0, last_component(base)), say_waiting))
    or_out_of_memory(operation::DISTRIBUTE,
                     [&] { remove_stale_staged(names_of_files(base), log_file); });
  log_reader log;
  const bool readable =
      or_out_of_memory(operation::DISTRIBUTE, [&] { return start_reading(log, log_file); });
  if (!readable) fail(operation::DISTRIBUTE, "Open Error");
  const std::string_view start = log_start(log);
  const bool more_than_first_line = holds_more_than_first_line(start);
  // Read while the start is at hand, as unwrapping a summary sheet reads on:
  // the page names whose log it is.
  const log_identity identity_at_start = opts.html ? identity_of_log(start) : log_identity{};
  // The log a summary sheet holds, read through the sheet's own reader.
  log_reader inner;
  const recognised_log recognised = or_out_of_memory(
      operation::DISTRIBUTE, [&] { return recognise_log(log_name, log_file, log, inner); });
  const log_format& format = recognised.format;
  const log_identity identity = recognised.format.saved() ? log_identity{} : identity_at_start;
  // A saved file is binary by nature; a text log had better be text.
  log_look look = recognised.format.saved() ? log_look::text : look_of_file(log_file);
  print(out, format.recognition);

  // The records of large bands in one room of table memory; declared before
  // the bands, which must not outlive it.
  record_room records_room(static_cast<std::size_t>(format.band_count), MAX_LINE + 1);
  std::array<band_file, BAND_COUNT> band_files;
  for (band_file& band : band_files) band.room = &records_room;
  const band_set bands(band_files, format.band_count);
  output_file page_file;
  const std::string page_staged = staged_name(page_name);
  staged_run staged{bands, page_file, page_staged, out};
  std::string refused;
  try {
    or_out_of_memory(operation::DISTRIBUTE,
                     [&] { create_band_files(bands, base, log_file, refused); });
  } catch (const run_failure&) {
    if (!refused.empty()) out.notes.append("tarvik: cannot create " + refused + "\n");
    throw;
  }
  print(out, "now distributing.  Wait...\r");
  qso_places places;
  const distribution_counts counts =
      distribute(recognised.qsos, format, opts.by_mode, bands, opts.dupes ? &places : nullptr);
  // What reading took is free for the sheets.
  stop_reading(inner);
  stop_reading(log);
  print(out, "just distributed ...                 \n");
  // A log that looked like text at its start may still hold binary further on.
  if (look == log_look::text && !recognised.format.saved() && counts.control_bytes &&
      entries_hold_binary(bands))
    look = log_look::binary;
  const sheet_layout layout{opts.per_line, format.column_width, format.keyed_by, opts.by_mode,
                            opts.utf8};
  sheet_carry carry;
  sheet_workspace work;
  std::int32_t total = 0;
  // The page and the duplicates come from the sheets' own walk, and only
  // when they were asked for.
  page_input page;
  dupe_finder dupes({log_name, opts.by_mode, recognised.format.saved()});
  const bool listed = opts.html || opts.dupes;
  for (int b = 0; b < bands.count(); ++b) {
    band_file& band = bands[b];
    if (opts.html) page.bands.push_back({std::string(band_name(b)), band.name, 0, {}});
    if (band.lines == 0) {
      print_empty_band(out, b, band.name);
      continue;
    }
    // A failure while the sheet is built ends the run with its message on this line.
    print_band_start(out, b, band.name);
    if (over_limit(band))
      out.notes.append("tarvik: " + band.name + ": more than " + std::to_string(MAX_LINE) +
                       " QSOs on one band; this program keeps at most " + std::to_string(MAX_LINE) +
                       " per band\n");
    sheet_listing listing;
    listing.with_entries = opts.dupes;
    if (opts.dupes) or_out_of_memory(operation::BUILD_SHEET, [&] { dupes.before_sheet(band); });
    const std::int16_t stations =
        build_sheet(band, layout, carry, work, listed ? &listing : nullptr);
    print_band_count(out, stations);
    total += stations;
    or_out_of_memory(operation::BUILD_SHEET, [&] {
      if (opts.dupes)
        dupes.after_sheet(b, band, places.of_band[static_cast<std::size_t>(b)], listing);
      // Last: the page takes the calls and modes.
      if (opts.html) {
        page.bands.back().stations = stations;
        page.bands.back().groups = page_groups(listing.stations);
      }
    });
  }
  const std::vector<std::string> dupe_lines =
      opts.dupes ? or_out_of_memory(operation::BUILD_SHEET, [&] { return dupes.lines(); })
                 : std::vector<std::string>();
  if (opts.html) {
    page.log_name = log_name;
    page.format_name = kind_name(recognised);
    page.owner = identity.owner;
    page.contest = identity.contest;
    page.language = opts.language.value_or(language_of_locale(user_language()));
    page.made = date_made(out);
    page.per_line = opts.per_line;
    page.by_mode = opts.by_mode;
    page.total = total;
    if (opts.dupes) page.dupes = dupe_lines;
    const std::string text =
        or_out_of_memory(operation::BUILD_SHEET, [&] { return html_page(page); });
    write_page(page_file, page_name, page_staged, text, log_file, out);
  }
  put_files_in_place(bands, opts.html ? &page_file : nullptr, page_name, page_staged, log_file,
                     out);
  staged.in_place = true;
  print_total(out, total);
  for (const std::string& line : dupe_lines) out.text.append(line).append("\n");
  out.notes.append(
      run_notes(log_name, !recognised.format.saved() && more_than_first_line, counts, total, look));
  return 0;
}
