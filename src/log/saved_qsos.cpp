#include "log/saved_qsos.h"

#include <algorithm>
#include <cassert>
#include <cstdint>

#include "base/band_table.h"
#include "log/qso_fields.h"

int band_of_saved_index(unsigned index) {
  // 10, 18 and 24 MHz have an index but no sheet; the table ends at 5600 MHz.
  for (int b = 0; b < BAND_COUNT; ++b)
    if (BANDS[b].saved_index == index) return b;
  return NO_BAND;
}

std::uint32_t little_endian(const char* bytes, int count) {
  std::uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[i]);
  return value;
}

void read_counted_qsos(log_reader& log, std::size_t count_at, int count_bytes, std::uint64_t first,
                       std::size_t size, skipped_qsos& skipped, const saved_qso_taker& take) {
  char count[4];
  if (log.file == nullptr) return;
  const auto wanted = static_cast<std::size_t>(count_bytes);
  const std::ptrdiff_t got = read_input_fully_at(*log.file, count_at, count, wanted);
  if (got < 0) {
    note_read_failure(log);
    return;
  }
  if (static_cast<std::size_t>(got) < wanted) return;
  read_saved_qsos(log, {first, size, little_endian(count, count_bytes)}, skipped, take);
}

void read_saved_qsos(log_reader& log, const saved_layout& at, skipped_qsos& skipped,
                     const saved_qso_taker& take) {
  if (log.file == nullptr) return;
  // A few saved QSOs at a time: no memory grows with the log.
  constexpr std::size_t BLOCK = 16 * 1024;
  char block[BLOCK];
  // A block holds at least one saved QSO of any kind read.
  assert(at.size > 0 && at.size <= BLOCK);
  const std::size_t per_block = BLOCK / at.size;
  std::uint64_t done = 0;
  while (done < at.count) {
    const std::size_t wanted =
        static_cast<std::size_t>(std::min<std::uint64_t>(per_block, at.count - done));
    const std::ptrdiff_t got =
        read_input_fully_at(*log.file, at.first + done * at.size, block, wanted * at.size);
    if (got < 0) {
      note_read_failure(log);
      return;
    }
    const std::size_t whole = static_cast<std::size_t>(got) / at.size;
    for (std::size_t r = 0; r < whole; ++r)
      take(block + r * at.size, static_cast<std::int64_t>(done + r + 1));
    done += whole;
    if (whole < wanted) break;
  }
  // Counted but not there, or there only in part: a file cut short.
  skip_missing(skipped, static_cast<std::int64_t>(done + 1), at.count - done);
}
