/*
 * Screens QSOs for the sinks, upper-cases the call and mode of those that need it, and builds the
 * entries of calls that short_entry_record turns down, which take hands to add_ruled.
 */
#include "log/qso_sink.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/failure.h"
#include "base/shift_jis.h"

void sheet_sink::add_ruled(band_file& file, std::string_view call, std::string_view mode) {
  const ruled_entry entry(keyed_by, call, mode);
  const std::string_view text = entry.text();
  control_bytes = control_bytes || std::any_of(text.begin(), text.end(), [](char c) {
                    return is_control_byte(static_cast<unsigned char>(c));
                  });
  add_entry(file, text);
}

ruled_entry::ruled_entry(key_rule rule, std::string_view call, std::string_view mode) {
  // The bound, not the final length, picks the buffer: a call of 60 bytes in mode CW asks for 60 +
  // 9 + 2 = 71, over the 64 of small_, so entry_ moves to large_.
  if (entry_size_at_most(call, mode) > sizeof small_) {
    large_.resize(entry_size_at_most(call, mode));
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

}  // namespace

screening screen(const qso& q, skipped_qsos& skipped) {
  // The call is tested before the band, so a QSO lacking both counts once, as no call.
  if (is_no_call(q.call)) {
    skip_no_call(skipped, q.place, q.call);
    return screening::skip;
  }
  if (q.band == NO_BAND) {
    // Reads q.details, so a QSO on NO_BAND must come with details.
    skip_band(skipped, q.place, q.details->khz, q.band_text);
    return screening::skip;
  }
  // These exports keep no case in a call or a mode: qa1abc is QA1ABC.
  return has_lower_case(q.call) || has_lower_case(q.mode) ? screening::take_upper_cased
                                                          : screening::take;
}

// The returned QSO's call and mode point into the caller's two strings, which must outlive it
// unchanged.
qso upper_cased(const qso& q, std::string& call, std::string& mode) {
  call = upper_cased(q.call);
  mode = upper_cased(q.mode);
  qso upper = q;
  upper.call = call;
  upper.mode = mode;
  return upper;
}
