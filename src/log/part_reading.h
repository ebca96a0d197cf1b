#pragma once

#include <array>
#include <cstdint>

#include "base/band_file.h"
#include "base/band_table.h"
#include "base/crew.h"
#include "log/log_format.h"
#include "log/qso_sink.h"
#include "platform/file.h"

// A part of the log is the lines that start in its LOG_PART bytes (32 KiB,
// as the build sets it).
inline constexpr std::size_t LOG_PART = TARVIK_LOG_PART;

// Reads the log as `format` in parts, on the helpers beside the run's own
// thread, without writing anything. True when it could: every band then
// holds its records in log order and its lines, none of them written yet,
// and `skipped` what was passed over. False when the log holds what only the
// run's own reader takes (a CR other than before a line feed, a Ctrl-Z, a
// line longer than a part reaches, a read error, an entry too long for a
// record, a band over MAX_LINE) or memory ran out: then the bands hold
// nothing, as before.
bool read_in_parts(input_file& log, const log_format& format, bool by_mode,
                   std::array<band_file, BAND_COUNT>& bands, int count, crew& helpers,
                   skipped_qsos& skipped);

// How many threads beside the run's own pay for reading a log of `size` bytes
// in parts, for a run that may use `threads` in all; 0 where the run reads it
// alone.
int part_helpers_for(std::uint64_t size, int threads);
