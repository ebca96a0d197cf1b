#pragma once

// The reader of a column log (zLog, CCC): a first line that only names the
// log's type, then lines that each hold one QSO or none. `read_qso` is what
// differs, a type callable with a line and either sink.

#include <string_view>

#include "log/log_reader.h"
#include "log/part_sink.h"
#include "log/qso_sink.h"

// As log_format::read.
template <typename read_qso>
void read_qso_lines(log_reader& log, qso_sink& sink) {
  std::string_view line;
  if (!next_line(log, line)) return;
  for_each_line(log, [&](std::string_view qso) { read_qso{}(qso, sink); });
}

// As log_format::read_lines.
template <typename read_qso>
bool read_whole_qso_lines(std::string_view lines, part_sink& sink) {
  return for_each_whole_line(lines, [&](std::string_view qso) { read_qso{}(qso, sink); });
}
