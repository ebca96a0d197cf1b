#include "log/qso_sink.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/failure.h"
#include "base/shift_jis.h"

namespace {

// Room for a block and the sixteen bytes its last record is stored with.
constexpr std::size_t STAGING = WRITE_BLOCK + 32;

// Sheets never need the entries of a band that is over the limit: they are
// dropped once they are written, so such a band costs no more memory.
void forget_written(band_file& band) {
  if (!over_limit(band)) return;
  band.records.clear();
  band.long_entries.clear();
  band.unwritten = 0;
}

}  // namespace

bool write_pending(band_file& band, std::vector<char>& staging) {
  // Sized before the first write, so that writing on the way out of a failed
  // distribution never needs memory; a block of entries goes out in one write.
  if (staging.size() < STAGING) staging.resize(STAGING);
  if (band.pending > 0 &&
      !write_entries(band, band.unwritten, band.records.size(), staging.data(), staging.size()))
    return false;
  band.unwritten = band.records.size();
  band.pending = 0;
  forget_written(band);
  return true;
}

void qso_sink::reserve_staging() { staging.resize(STAGING); }

void qso_sink::make_room(band_file& band, std::size_t room) {
  if (!write_pending(band, staging)) {
    note_write_error(band);
    fail(operation::DISTRIBUTE, "Write Error");
  }
  band.block = std::max(band.block, room);
}

void qso_sink::add_ruled(band_file& band, std::string_view call, std::string_view mode) {
  const ruled_entry entry(keyed_by, call, mode);
  const std::string_view text = entry.text();
  control_bytes = control_bytes || std::any_of(text.begin(), text.end(), [](char c) {
                    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
                  });
  add_entry(band, text);
}

ruled_entry::ruled_entry(key_rule rule, std::string_view call, std::string_view mode) {
  if (entry_room(call, mode) > sizeof small_) {
    large_.resize(entry_room(call, mode));
    entry_ = large_.data();
  }
  size_ = make_key(rule, call, entry_);
  if (!mode.empty()) {
    entry_[size_++] = ' ';
    std::memcpy(entry_ + size_, mode.data(), mode.size());
    size_ += mode.size();
  }
}

namespace {

bool has_lower_case(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

std::string upper_case(std::string_view text) {
  std::string upper(text);
  upper_ascii(upper);
  return upper;
}

}  // namespace

void qso_sink::offer(int band_row, std::string_view call, std::string_view mode) {
  // A blank would split the key from itself on the sheet, and a line end or a
  // Ctrl-Z would cut the band file's line: such a text is no call.
  if (call.empty() || call.find_first_of(" \t\r\n\x1a") != std::string_view::npos)
    ++skipped.no_call;
  else if (band_row == NO_BAND)
    ++skipped.unknown_band;
  else if (!has_lower_case(call) && !has_lower_case(mode))
    take(band_row, call, mode);
  else
    // These exports keep no case in a call or a mode: qa1abc is QA1ABC.
    take(band_row, upper_case(call), upper_case(mode));
}
