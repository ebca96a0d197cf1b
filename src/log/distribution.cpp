#include "log/distribution.h"

#include <string_view>

#include "base/failure.h"
#include "log/qso_sink.h"

std::string open_log(input_file& log, const std::string& base, const std::string& typed) {
  // The log is named in upper case on the file systems this format comes from;
  // elsewhere the name may have been kept as it was typed.
  for (std::string name : {base + ".TXT", typed + ".TXT", typed + ".txt"})
    if (open_input(log, name)) return name;
  // The exports of other logging programs, under their own extensions.
  for (const std::string_view ext : {".ALL", ".ADI", ".ADIF", ".LOG", ".CBR"}) {
    std::string lower(ext);
    for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    for (std::string name :
         {base + std::string(ext), base + lower, typed + std::string(ext), typed + lower})
      if (open_input(log, name)) return name;
  }
  fail(operation::DISTRIBUTE, "Open Error");
}

void create_band_files(std::array<band_file, BAND_COUNT>& bands, int count, const std::string& base,
                       const input_file& log) {
  for (int b = 0; b < count; ++b) {
    band_file& band = bands[static_cast<std::size_t>(b)];
    band.name = base;
    band.name.append(BANDS[b].extension);
    if (!create_output(band.file, band.name, log)) fail_with("text2call: Open Error\n\n");
  }
}

namespace {

// On the way out of a failed distribution, what the other bands hold still
// goes to their files, as far as it can.
struct write_on_unwind {
  std::array<band_file, BAND_COUNT>& bands;
  int count;
  bool done = false;
  ~write_on_unwind() {
    if (done) return;
    for (int b = 0; b < count; ++b) {
      band_file& band = bands[static_cast<std::size_t>(b)];
      if (!band.failed) (void)write_pending(band);
    }
  }
};

}  // namespace

distribution_counts distribute(log_reader& log, const log_format& format, bool by_mode,
                               std::array<band_file, BAND_COUNT>& bands, int count) {
  write_on_unwind guard{bands, count};
  qso_sink sink{bands, format.key, by_mode, {}};
  or_out_of_memory(operation::DISTRIBUTE, [&] { format.read(log, sink); });
  // A log that could not be read to its end gives no sheets that look complete.
  if (log.failed) fail(operation::DISTRIBUTE, "Read Error");
  for (int b = 0; b < count; ++b) {
    band_file& band = bands[static_cast<std::size_t>(b)];
    if (!write_pending(band)) {
      band.failed = true;
      fail(operation::DISTRIBUTE, "Write Error");
    }
  }
  guard.done = true;
  distribution_counts counts;
  counts.skipped = sink.skipped;
  for (int b = 0; b < count; ++b) {
    band_file& band = bands[static_cast<std::size_t>(b)];
    counts.routed += band.lines;
    if (band.lines == 0) remove_output(band.file, band.name);
  }
  return counts;
}
