#include "log/distribution.h"

#include <utility>

#include "base/failure.h"
#include "base/staging.h"
#include "log/qso_sink.h"

void create_band_files(band_set bands, const std::string& base, const input_file& log,
                       std::string& refused) {
  for (int b = 0; b < bands.count(); ++b) {
    band_file& file = bands[b];
    file.name = base;
    file.name.append(BANDS[b].extension);
    file.staged = staged_name(file.name);
    // The name is looked at now, though the file only goes there at the end:
    // what may not be replaced ends the run before anything is written.
    if (!replaceable_output(file.name, log) || !create_output(file.output, file.staged, log)) {
      // Said once on standard error, as the console line names no file.
      refused = file.name + ": " + last_file_error();
      fail_with("text2call: Open Error\n\n");
    }
  }
}

distribution_counts distribute(log_reader& log, const log_format& format, bool by_mode,
                               band_set bands, qso_places* places, bool name_every_skipped) {
  sheet_sink sink(bands, format.keyed_by, by_mode, places);
  sink.skipped.name_every = name_every_skipped;
  sink.skipped.numbered = format.saved();
  or_out_of_memory(operation::DISTRIBUTE, [&] { format.read.to_sheets(log, sink); });
  // A log that could not be read to its end gives no sheets that look complete.
  if (log.failed) fail(operation::DISTRIBUTE, "Read Error");
  distribution_counts counts;
  counts.skipped = std::move(sink.skipped);
  counts.calls_guessed = sink.calls_guessed;
  counts.control_bytes = sink.control_bytes;
  for (band_file& file : bands) {
    counts.routed += file.entry_count;
    if (file.entry_count == 0) remove_output(file.output, file.staged);
  }
  return counts;
}
