#include "run/run.h"

#include <array>

#include "base/band_file.h"
#include "base/failure.h"
#include "base/shift_jis.h"
#include "log/distribution.h"
#include "log/log_format.h"
#include "log/log_reader.h"
#include "platform/console.h"
#include "run/notes.h"
#include "run/options.h"
#include "sheet/sheet_builder.h"

namespace {

void say_waiting() {
  write_standard_error("tarvik: another run is using this log; waiting for it to finish\n");
}

}  // namespace

int run(int argc, const char* const* argv, report& out) {
  const std::optional<options> parsed = parse_arguments(argc, argv);
  if (!parsed) {
    print_usage(out);
    return 1;
  }
  const options& opts = *parsed;
  print_banner(out);

  std::string base = opts.typed;
  // Only the file's own name is upper-cased; a directory is kept as typed.
  upper_ascii(base, last_component(base));

  input_file log_file;
  const std::string log_name = open_log(log_file, base, opts.typed);
  // Two runs on one log would write the same band files: the second waits.
  if (!lock_input(log_file, say_waiting)) fail(operation::DISTRIBUTE, "Open Error");
  log_reader log;
  const bool readable =
      or_out_of_memory(operation::DISTRIBUTE, [&] { return start_reading(log, log_file); });
  if (!readable) fail(operation::DISTRIBUTE, "Open Error");
  const std::string_view start = log_start(log);
  const log_format format = recognise_format(first_line_of(start), start);
  const bool more_than_first_line = holds_more_than_first_line(start);
  print(out, format.recognition);

  std::array<band_file, BAND_COUNT> bands;
  or_out_of_memory(operation::DISTRIBUTE,
                   [&] { create_band_files(bands, format.band_count, base, log_file); });
  print(out, "now distributing.  Wait...\r");
  const distribution_counts counts =
      distribute(log, format, opts.by_mode, bands, format.band_count);
  print(out, "just distributed ...                 \n");

  const sheet_layout layout{opts.per_line, format.column_width, format.key, opts.by_mode};
  sheet_carry carry;
  sheet_workspace work;
  std::int32_t total = 0;
  for (int b = 0; b < format.band_count; ++b) {
    band_file& band = bands[static_cast<std::size_t>(b)];
    if (band.lines == 0) {
      print_empty_band(out, b, band.name);
      continue;
    }
    // A failure while the sheet is built ends the run with its message on this line.
    print_band_start(out, b, band.name);
    const std::int16_t stations = build_sheet(band, layout, carry, work);
    print_band_count(out, stations);
    total += stations;
  }
  print_total(out, total);
  write_standard_error(run_notes(log_name, more_than_first_line, counts, total));
  return 0;
}
