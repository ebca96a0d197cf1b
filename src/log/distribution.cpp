#include "log/distribution.h"

#include "base/failure.h"
#include "base/staging.h"
#include "log/qso_sink.h"

void create_band_files(band_set bands, const std::string& base, const input_file& log,
                       std::string& refused) {
  for (int b = 0; b < bands.count(); ++b) {
    band_file& band = bands[b];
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

distribution_counts distribute(log_reader& log, const log_format& format, bool by_mode,
                               band_set bands, qso_places* places) {
  sheet_sink sink(bands, format.keyed_by, by_mode, places);
  or_out_of_memory(operation::DISTRIBUTE, [&] { format.read.to_sheets(log, sink); });
  // A log that could not be read to its end gives no sheets that look complete.
  if (log.failed) fail(operation::DISTRIBUTE, "Read Error");
  distribution_counts counts;
  counts.skipped = sink.skipped;
  counts.calls_guessed = sink.calls_guessed;
  counts.control_bytes = sink.control_bytes;
  for (band_file& band : bands) {
    counts.routed += band.lines;
    if (band.lines == 0) remove_output(band.file, band.staged);
  }
  return counts;
}
