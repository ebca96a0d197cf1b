#pragma once

// The reader of a column log (zLog, CCC): a first line that only names the
// log's type, then lines that each hold one QSO or none. `read_qso` is what
// differs: it is called with a line, the line's place and the sink.

#include <string_view>

#include "log/log_reader.h"

template <class Sink, class Read_qso>
void read_qso_lines(log_reader& log, Sink& sink, Read_qso read_qso) {
  std::string_view line;
  if (!next_line(log, line)) return;
  // Inlined, with read_qso: the loop over the lines is the reader's whole work.
  for_each_line(
      log, [&](std::string_view qso)
               __attribute__((always_inline)) { read_qso(qso, log.place, sink); });
}
