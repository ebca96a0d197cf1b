#include "log/qso_sink.h"

#include <algorithm>
#include <cstring>

#include "base/failure.h"

namespace {

// Band file bytes go out in pieces of this size, or of the largest key.
constexpr std::size_t WRITE_BLOCK = 64 * 1024;

// Sheets never need the bytes of a band that is over the limit: they are
// dropped once they are written, so such a band costs no more memory.
void forget_written(band_file& band) {
  if (band.lines <= static_cast<std::int32_t>(MAX_LINE)) return;
  band.bytes_offset += band.unwritten;
  std::memmove(band.bytes.get(), band.bytes.get() + band.unwritten, band.used - band.unwritten);
  band.used -= band.unwritten;
  band.unwritten = 0;
}

}  // namespace

bool write_pending(band_file& band) {
  if (band.used > band.unwritten &&
      !append_output(band.file, band.bytes.get() + band.unwritten, band.used - band.unwritten))
    return false;
  band.unwritten = band.used;
  forget_written(band);
  return true;
}

void qso_sink::take(int band_row, std::string_view call, int mode) {
  band_file& band = bands[static_cast<std::size_t>(band_row)];
  // Room for the mode and the eight bytes a short key is written with; the
  // line end fits in what a short key leaves.
  const std::size_t room = call.size() + 10;
  if (band.used - band.unwritten + room > std::max(WRITE_BLOCK, band.block)) {
    if (!write_pending(band)) {
      band.failed = true;
      fail(operation::DISTRIBUTE, "Write Error");
    }
    band.block = std::max(band.block, room);
  }
  reserve_band_bytes(band, room);
  char* const start = band.bytes.get() + band.used;
  std::size_t size = make_key(key, call, start);
  if (by_mode && mode != NO_MODE) {
    start[size++] = ' ';
    start[size++] = static_cast<char>(mode);
  }
  band.longest = std::max(band.longest, size);
  start[size] = '\r';
  start[size + 1] = '\n';
  band.used += size + 2;
  ++band.lines;
}

void qso_sink::offer(int band_row, std::string_view call, int mode) {
  // A blank would split the key from itself on the sheet, and a line end or a
  // Ctrl-Z would cut the band file's line: such a text is no call.
  if (call.empty() || call.find_first_of(" \t\r\n\x1a") != std::string_view::npos)
    ++skipped.no_call;
  else if (band_row == NO_BAND)
    ++skipped.unknown_band;
  else
    take(band_row, call, mode);
}
