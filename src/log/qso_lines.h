#pragma once

// The reader of a column log (zLog, CCC): a first line that only names the
// log's type, then lines that each hold one QSO or none. `read_qso` is what
// differs, a function of a line and the sink.

#include <string_view>

#include "log/log_reader.h"
#include "log/qso_sink.h"

// As log_format::read.
template <void (*read_qso)(std::string_view qso, qso_sink& sink)>
void read_qso_lines(log_reader& log, qso_sink& sink) {
  std::string_view line;
  if (!next_line(log, line)) return;
  // Inlined, with read_qso: the loop over the lines is the reader's whole work.
  for_each_line(
      log, [&](std::string_view qso) __attribute__((always_inline)) { read_qso(qso, sink); });
}
