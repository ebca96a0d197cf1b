#include "log/distribution.h"

#include <mutex>
#include <string_view>
#include <vector>

#include "base/failure.h"
#include "base/shift_jis.h"
#include "base/staging.h"
#include "log/part_reading.h"
#include "log/qso_sink.h"

namespace {

// Opens the first of `names` that opens, under `name`; `reason` keeps why the
// first of them could not be, when it could not.
bool open_first_of(input_file& log, const std::vector<std::string>& names, std::string& name,
                   std::string& reason) {
  for (const std::string& candidate : names) {
    if (open_input(log, candidate)) {
      name = candidate;
      return true;
    }
    if (reason.empty()) reason = last_file_error();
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

std::string upper(std::string text) {
  upper_ascii(text);
  return text;
}

// Where the file system tells case apart, a log saved as MyLog.TXT is still the
// one meant; but only when no other name could be meant as well.
bool open_ignoring_case(input_file& log, const std::string& base, std::string& name) {
  const std::size_t dir_end = last_component(base);
  const std::string dir = base.substr(0, dir_end);
  const std::string wanted = upper(base.substr(dir_end) + ".TXT");
  std::string match;
  int matches = 0;
  for (const std::string& entry : directory_names(dir))
    if (upper(entry) == wanted) {
      ++matches;
      match = entry;
    }
  return matches == 1 && open_input(log, name = dir + match);
}

bool ends_in_txt(const std::string& word) {
  return word.size() > 4 && upper(word.substr(word.size() - 4)) == ".TXT";
}

}  // namespace

log_lookup open_log(input_file& log, const std::string& base, const std::string& typed) {
  log_lookup found{base + ".TXT", base, "", false};
  found.opened = open_first_of(log, known_names(base, typed), found.name, found.reason);
  if (found.opened) return found;
  // The name as a file manager shows it, extension and all.
  if (ends_in_txt(typed)) {
    found.base = base.substr(0, base.size() - 4);
    const std::string shorter_typed = typed.substr(0, typed.size() - 4);
    std::string later_reason;
    found.opened =
        open_first_of(log, known_names(found.base, shorter_typed), found.name, later_reason);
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
  found.opened = open_ignoring_case(log, found.base, found.name);
  if (found.opened) return found;
  found.name = base + ".TXT";
  found.base = base;
  return found;
}

void create_band_files(std::array<band_file, BAND_COUNT>& bands, int count, const std::string& base,
                       const input_file& log, std::string& refused) {
  for (int b = 0; b < count; ++b) {
    band_file& band = bands[static_cast<std::size_t>(b)];
    band.name = base;
    band.name.append(BANDS[b].extension);
    band.staged = staged_name(band.name);
    // The name is looked at now, though the file only goes there at the end:
    // what may not be replaced ends the run before anything is written.
    if (!replaceable_output(band.name, log) || !create_output(band.file, band.staged, log)) {
      // Said once on standard error, as the console line names no file.
      refused = band.name + ": " + last_file_error();
      fail_with("text2call: Open Error\n\n");
    }
  }
}

namespace {

struct bands_to_write {
  std::array<band_file, BAND_COUNT>& bands;
  int count;
  std::mutex lock = {};
  int next = 0;  // the next band no thread has taken
};

// Writes whole band files, one after another, until none is left. Each is
// tried whatever became of the others, so that what a failure leaves in one
// band file does not depend on which thread came first.
void write_bands(bands_to_write& w) noexcept {
  // On the stack: no thread needs memory for it.
  char buffer[16 * 1024];
  for (;;) {
    int b;
    {
      const std::lock_guard<std::mutex> locked(w.lock);
      b = w.next++;
    }
    if (b >= w.count) return;
    band_file& band = w.bands[static_cast<std::size_t>(b)];
    if (!write_entries(band, 0, band.records.size(), buffer, sizeof buffer)) note_write_error(band);
  }
}

void help_write(void* context) { write_bands(*static_cast<bands_to_write*>(context)); }

// Writes the band files of a log read in parts on the helpers, side by side,
// each at once; a failed one ends the run when all are done.
void write_read_in_parts(std::array<band_file, BAND_COUNT>& bands, int count, crew& helpers) {
  bands_to_write w{bands, count};
  helpers.start(help_write, &w);
  write_bands(w);
  helpers.finish();
  for (int b = 0; b < count; ++b) {
    band_file& band = bands[static_cast<std::size_t>(b)];
    if (band.failed) fail(operation::DISTRIBUTE, "Write Error");
    band.unwritten = band.records.size();
  }
}

}  // namespace

distribution_counts distribute(log_reader& log, const log_format& format, bool by_mode,
                               std::array<band_file, BAND_COUNT>& bands, int count, crew& helpers,
                               qso_places* places) {
  qso_sink sink{bands, format.key, by_mode, {}};
  or_out_of_memory(operation::DISTRIBUTE, [&] { sink.reserve_staging(); });
  if (places != nullptr) {
    places->counter = &log.place;
    sink.places = places;
  }
  // Only the reading line by line knows where each QSO stands.
  if (places == nullptr && helpers.size() > 0 && log.file != nullptr &&
      read_in_parts(*log.file, format, by_mode, bands, count, helpers, sink.skipped)) {
    write_read_in_parts(bands, count, helpers);
  } else {
    // What the helpers hold goes back first: reading alone may need it.
    helpers.stop();
    or_out_of_memory(operation::DISTRIBUTE, [&] { format.read(log, sink); });
    // A log that could not be read to its end gives no sheets that look complete.
    if (log.failed) fail(operation::DISTRIBUTE, "Read Error");
  }
  for (int b = 0; b < count; ++b) {
    band_file& band = bands[static_cast<std::size_t>(b)];
    if (!write_pending(band, sink.staging)) {
      note_write_error(band);
      fail(operation::DISTRIBUTE, "Write Error");
    }
  }
  distribution_counts counts;
  counts.skipped = sink.skipped;
  counts.calls_guessed = sink.calls_guessed;
  for (int b = 0; b < count; ++b) {
    band_file& band = bands[static_cast<std::size_t>(b)];
    counts.routed += band.lines;
    if (band.lines == 0) remove_output(band.file, band.staged);
  }
  return counts;
}
