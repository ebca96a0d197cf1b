#pragma once

// The reader of a column log (zLog, CCC): a first line that only names the
// log's type, then lines that each hold one QSO or none. What differs is
// `Read_line`, a function object called with a line, the line's place and
// the sink.

#include <cstdint>
#include <string_view>

#include "log/log_reader.h"

template <class Read_line>
struct qso_lines_reader {
  template <class Sink>
  void operator()(log_reader& log, Sink& sink) const {
    std::string_view line;
    if (!next_line(log, line)) return;
    // Inlined, with the line's reader: the loop over the lines is the
    // reader's whole work.
    for_each_line(
        log, [&](std::string_view qso)
                 __attribute__((always_inline)) { Read_line{}(qso, log.place, sink); });
  }
};
