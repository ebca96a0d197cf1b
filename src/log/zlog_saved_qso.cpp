#include "log/zlog_saved_qso.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string_view>

#include "log/qso_fields.h"
#include "log/saved_qsos.h"
#include "log/timed_qsos.h"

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
// The fields read, by their place in FIELDS.
constexpr std::size_t CALL = 0, SENT = 1, RECEIVED = 2;
constexpr std::size_t MODE_INDEX = 92;
constexpr std::size_t BAND_INDEX = 93;

unsigned byte_at(const char* qso, std::size_t at) { return static_cast<unsigned char>(qso[at]); }

// The QSO's time, days since 1899-12-30 and their fraction as a little-endian
// double at the QSO's start, as its clock.
void read_clock(const char* bytes, qso_details& q) {
  std::uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = bits << 8 | byte_at(bytes, static_cast<std::size_t>(i));
  double days = 0;
  std::memcpy(&days, &bits, sizeof days);
  // Out of any year a log is kept in, or no number at all: no time.
  if (!(days > 0 && days < 2958466)) return;
  constexpr std::int64_t DAYS_TO_1970 = 25569;
  const auto minutes = static_cast<std::int64_t>(std::llround(days * 1440)) - DAYS_TO_1970 * 1440;
  q.clock = date_of_minutes(minutes);
  // A date no log is kept on, as a date written out would be refused.
  q.has_clock = q.clock.year >= 1900;
}

// The string of a field as it stands, its length byte first.
std::string_view field_text(const char* bytes, const zlog_field& f) {
  return trimmed({bytes + f.at + 1, byte_at(bytes, f.at)});
}

}  // namespace

bool zlog_lengths_fit(const char* qso) {
  // std::all_of rather than the ranges one, which the browser build's libc++ lacks.
  return std::all_of(std::begin(FIELDS), std::end(FIELDS),
                     [&](const zlog_field& f) { return byte_at(qso, f.at) <= f.size; });
}

unsigned zlog_band_index(const char* qso) { return byte_at(qso, BAND_INDEX); }

bool zlog_indexes_fit(const char* qso) {
  return byte_at(qso, BAND_INDEX) < 16 && byte_at(qso, MODE_INDEX) < 8;
}

bool read_zlog_qso(const char* bytes, std::int64_t number, const char* const* modes,
                   std::size_t mode_count, qso& q, qso_details& details) {
  if (!zlog_lengths_fit(bytes)) return false;
  const unsigned mode = byte_at(bytes, MODE_INDEX);
  q.band = band_of_saved_index(byte_at(bytes, BAND_INDEX));
  // The blanks around the call go here; offer upper-cases its letters.
  q.call = field_text(bytes, FIELDS[CALL]);
  q.mode = modes[mode < mode_count ? mode : mode_count - 1];
  q.place = number;
  read_clock(bytes, details);
  details.sent = field_text(bytes, FIELDS[SENT]);
  details.received = field_text(bytes, FIELDS[RECEIVED]);
  q.details = &details;
  return true;
}
