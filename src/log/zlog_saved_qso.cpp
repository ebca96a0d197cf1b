#include "log/zlog_saved_qso.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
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

// The QSO's time, days since 1899-12-30 and their fraction as a little-endian
// double at the QSO's start, as the date and time texts a reader notes,
// spelt out in `text`.
void note_qso_time(const char* qso, char (&text)[32], qso_sink& sink) {
  std::uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = bits << 8 | byte_at(qso, static_cast<std::size_t>(i));
  double days = 0;
  std::memcpy(&days, &bits, sizeof days);
  // Out of any year a log is kept in, or no number at all: no time.
  if (!(days > 0 && days < 2958466)) return sink.note_when({}, {});
  constexpr std::int64_t DAYS_TO_1970 = 25569;
  const auto minutes = static_cast<std::int64_t>(std::llround(days * 1440)) - DAYS_TO_1970 * 1440;
  const civil_minute c = date_of_minutes(minutes);
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d%02d", c.year, c.month, c.day, c.minute / 60,
                c.minute % 60);
  sink.note_when({text, 10}, {text + 11, 4});
}

}  // namespace

bool zlog_lengths_fit(const char* qso) {
  // std::all_of rather than the ranges one, which the browser build's libc++ lacks.
  return std::all_of(std::begin(FIELDS), std::end(FIELDS),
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
  char when[32];
  if (sink.timed()) note_qso_time(qso, when, sink);
  sink.offer(band_of_saved_index(byte_at(qso, BAND_INDEX)), call, name);
}
