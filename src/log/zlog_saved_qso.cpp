#include "log/zlog_saved_qso.h"

#include <algorithm>
#include <string_view>

#include "log/qso_fields.h"
#include "log/saved_qsos.h"

namespace {

// Where each string's length byte stands and how long its field is.
struct zlog_field {
  std::size_t at, size;
};
constexpr zlog_field FIELDS[] = {
    {8, 12},    // call
    {21, 30},   // exchange sent
    {52, 30},   // exchange received
    {95, 30},   // multiplier
    {126, 30},  // second multiplier
    {160, 14},  // operator
    {175, 64},  // memo
};
constexpr std::size_t CALL_LENGTH = 8;
constexpr std::size_t MODE_INDEX = 92;
constexpr std::size_t BAND_INDEX = 93;

unsigned byte_at(const char* qso, std::size_t at) { return static_cast<unsigned char>(qso[at]); }

}  // namespace

bool zlog_lengths_fit(const char* qso) {
  return std::ranges::all_of(FIELDS,
                             [&](const zlog_field& f) { return byte_at(qso, f.at) <= f.size; });
}

bool zlog_indexes_fit(const char* qso) {
  return byte_at(qso, BAND_INDEX) < 16 && byte_at(qso, MODE_INDEX) < 8;
}

void offer_zlog_qso(const char* qso, const char* const* modes, std::size_t mode_count,
                    qso_sink& sink) {
  if (!zlog_lengths_fit(qso)) {
    ++sink.skipped.damaged;
    return;
  }
  // The blanks around the call go here; offer upper-cases its letters.
  const std::string_view call = trimmed({qso + CALL_LENGTH + 1, byte_at(qso, CALL_LENGTH)});
  const unsigned mode = byte_at(qso, MODE_INDEX);
  const char* const name = modes[mode < mode_count ? mode : mode_count - 1];
  sink.offer(band_of_saved_index(byte_at(qso, BAND_INDEX)), call, name);
}
