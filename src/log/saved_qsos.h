#pragma once

// What the files that logging programs save have in common: fixed-size
// saved QSOs of little-endian numbers and Shift_JIS strings, read straight from
// the log's file, every byte of it (a Ctrl-Z is a byte like any other here).

#include <cstdint>
#include <functional>
#include <string_view>

#include "log/log_reader.h"
#include "log/skipped_qsos.h"
#include "platform/file.h"

// The band rows of the band index the zLog and CTESTWIN files share: 1.9,
// 3.5, 7, 10, 14, 18, 21, 24, 28, 50, 144, 430, 1200, 2400, 5600 MHz and on.
// NO_BAND for the bands no sheet has and for an index past the table.
int band_of_saved_index(unsigned index);

std::uint32_t little_endian(const char* bytes, int count);

// Where a file's saved QSOs stand: `count` of `size` bytes from `first`.
struct saved_layout {
  std::uint64_t first;
  std::size_t size;
  std::uint64_t count;
};

// Each saved QSO's bytes and its number in the file, from 1.
using saved_qso_taker = std::function<void(const char* qso, std::int64_t number)>;

// Reads the saved QSOs `at` says (as many as stand there; the missing ones
// are skipped as cut short) and gives each to `take`. A read error ends
// the text, as the log reader's does.
void read_saved_qsos(log_reader& log, const saved_layout& at, skipped_qsos& skipped,
                     const saved_qso_taker& take);

// As read_saved_qsos, for as many saved QSOs as the file's header counts:
// a little-endian number of `count_bytes` bytes at `count_at`. A header cut
// short holds no QSO.
void read_counted_qsos(log_reader& log, std::size_t count_at, int count_bytes, std::uint64_t first,
                       std::size_t size, skipped_qsos& skipped, const saved_qso_taker& take);
