#include "log/qso_sink.h"

#include <algorithm>
#include <cstring>

#include "base/byte_words.h"
#include "base/failure.h"

namespace {

// Band file bytes go out in pieces of this size, or of the largest key.
constexpr std::size_t WRITE_BLOCK = 64 * 1024;
// Room for a block and the sixteen bytes its last record is stored with.
constexpr std::size_t STAGING = WRITE_BLOCK + 32;

// Sheets never need the entries of a band that is over the limit: they are
// dropped once they are written, so such a band costs no more memory.
void forget_written(band_file& band) {
  if (band.lines <= static_cast<std::int32_t>(MAX_LINE)) return;
  band.records.clear();
  band.long_entries.clear();
  band.unwritten = 0;
}

// The entry of a call of `n` bytes (one to eight, as byte_words gathers
// them) whose key is the call reversed,
// straight as a record: nearly every QSO of a log.
entry_record short_record(std::uint64_t call, std::size_t n, int mode, std::size_t& size) {
  std::uint64_t first = byte_words::byte_swap(call) >> (64 - 8 * n);
  std::uint64_t second = 0;
  size = n;
  if (mode != NO_MODE) {
    const std::uint64_t tail = ' ' | static_cast<std::uint64_t>(static_cast<unsigned char>(mode))
                                         << 8;
    if (n <= 6)
      first |= tail << (8 * n);
    else if (n == 7)
      first |= tail << 56, second = tail >> 8;
    else
      second = tail;
    size += 2;
  }
  return record_of_words(first, second, size);
}

}  // namespace

bool write_pending(band_file& band, std::vector<char>& staging) {
  // Sized before the first write, so that writing on the way out of a failed
  // distribution never needs memory; a block of entries goes out in one write.
  if (staging.size() < STAGING) staging.resize(STAGING);
  if (band.pending > 0 && !write_entries(band, band.unwritten, staging.data(), staging.size()))
    return false;
  band.unwritten = band.records.size();
  band.pending = 0;
  forget_written(band);
  return true;
}

void qso_sink::reserve_staging() { staging.resize(STAGING); }

void qso_sink::take(int band_row, std::string_view call, int mode) {
  band_file& band = bands[static_cast<std::size_t>(band_row)];
  // Room for the mode and the eight bytes a short key is written with; the
  // line end fits in what a short key leaves.
  const std::size_t room = call.size() + 10;
  if (band.pending + room > std::max(WRITE_BLOCK, band.block)) {
    if (!write_pending(band, staging)) {
      band.failed = true;
      fail(operation::DISTRIBUTE, "Write Error");
    }
    band.block = std::max(band.block, room);
  }
  if (!by_mode) mode = NO_MODE;
  const std::size_t n = call.size();
  if (n - 1 < 8) {
    const std::uint64_t word = byte_words::gather(call.data(), n);
    // A slash splits the key; in a reversed key it is one byte like any other.
    if (key == key_rule::reversed || byte_words::bytes_equal_to(word, '/') == 0) {
      std::size_t size;
      const entry_record r = short_record(word, n, mode, size);
      return add_record(band, r, size);
    }
  }
  char small[64];
  std::string large;
  char* entry = small;
  if (room > sizeof small) {
    large.resize(room);
    entry = large.data();
  }
  std::size_t size = make_key(key, call, entry);
  if (mode != NO_MODE) {
    entry[size++] = ' ';
    entry[size++] = static_cast<char>(mode);
  }
  add_entry(band, std::string_view(entry, size));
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
