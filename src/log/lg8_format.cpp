// CTESTWIN's own file (.LG8): the QSO count, a signature, then saved QSOs of
// 170 bytes; bytes after the counted saved QSOs are no QSOs.

#include <cstring>
#include <string_view>

#include "base/band_table.h"
#include "log/log_format.h"
#include "log/qso_fields.h"
#include "log/qso_sink.h"
#include "log/saved_qsos.h"

namespace {

constexpr std::size_t FIRST_QSO = 16;
constexpr std::size_t QSO_SIZE = 170;
constexpr std::size_t CALL = 20;  // bytes, ending at the first NUL
constexpr std::size_t MODE_INDEX = 80;
constexpr std::size_t BAND_INDEX = 82;
// The length is given because the NULs would end the view early, and the literal is split because
// "\x00C" would read the C as a hex digit.
constexpr std::string_view SIGNATURE(
    "\xFF\xFF\x00\x00\x08\x00"
    "CQsoData",
    14);
// The saved byte is the index, so the order is fixed: 17 is FT8, and 24 or more is past the end.
const char* const MODES[] = {"CW",    "RTTY", "SSB",  "FM",    "AM",     "ATV",  "SSTV", "PSK",
                             "GMSK",  "MFSK", "QPSK", "FSK",   "D-STAR", "C4FM", "JT65", "JT9",
                             "ISCAT", "FT8",  "JT4",  "QRA64", "MSK144", "WSPR", "JTMS", "FT4"};

bool recognises_file(input_file& file) {
  char head[FIRST_QSO];
  return read_input_fully_at(file, 0, head, FIRST_QSO) == FIRST_QSO &&
         std::string_view(head + 2, SIGNATURE.size()) == SIGNATURE;
}

// The file's times are not read: its QSOs have none here.
template <class Sink>
void take(const char* bytes, std::int64_t number, Sink& sink) {
  const auto* nul = static_cast<const char*>(std::memchr(bytes, '\0', CALL));
  const std::size_t length = nul == nullptr ? CALL : static_cast<std::size_t>(nul - bytes);
  const unsigned mode = static_cast<unsigned char>(bytes[MODE_INDEX]);
  if (mode >= std::size(MODES)) {
    skip_damaged(sink.skipped, number, "its mode index is past the table");
    return;
  }
  const unsigned band_index = static_cast<unsigned char>(bytes[BAND_INDEX]);
  const qso q{.band = band_of_saved_index(band_index),
              .call = trimmed({bytes, length}),
              .mode = MODES[mode],
              .place = number};
  // The band is named by its index, which offer does not know.
  if (q.band == NO_BAND && !is_no_call(q.call))
    return skip_band_index(sink.skipped, number, band_index);
  offer(sink, q);
}

template <class Sink>
void read(log_reader& log, Sink& sink) {
  read_counted_qsos(log, 0, 2, FIRST_QSO, QSO_SIZE, sink.skipped,
                    [&](const char* bytes, std::int64_t number) { take(bytes, number, sink); });
}

}  // namespace

const log_format LG8_FORMAT = {
    .recognition = "Recognized this logfile as one of the CTESTWIN-binary-types.\n",
    .name = "CTESTWIN's own file",
    .japanese_name = "CTESTWINの保存ファイル",
    .band_count = BAND_COUNT,
    .keyed_by = key_rule::portable_suffix,
    .column_width = 9,
    .told_by = evidence::saved_signature,
    .recognises_file = recognises_file,
    .read = readers_of([](log_reader& log, auto& sink) { read(log, sink); }),
    .keeps_time = false,
    .extensions = {".LG8"},
};
