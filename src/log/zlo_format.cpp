// zLog's own file (.ZLO): blocks of 256 bytes, the first the file's header,
// every other one a saved QSO.
// It has no signature: a file is one by its name, or by its shape (a size of
// whole blocks, a NUL early in the header where a text log has none, every
// length and index within its field).

#include <cstring>

#include "base/band_table.h"
#include "log/log_format.h"
#include "log/saved_qsos.h"
#include "log/zlog_family.h"
#include "log/zlog_saved_qso.h"

namespace {

const char* const MODES[] = {"CW", "SSB", "FM", "AM", "RTTY", "Other"};

bool has_its_shape(input_file& file) {
  std::uint64_t size = 0;
  if (!input_size(file, size) || size < ZLOG_QSO_SIZE || size % ZLOG_QSO_SIZE != 0) return false;
  char qso[ZLOG_QSO_SIZE];
  for (std::uint64_t at = 0; at < size; at += ZLOG_QSO_SIZE) {
    if (read_input_fully_at(file, at, qso, ZLOG_QSO_SIZE) !=
        static_cast<std::ptrdiff_t>(ZLOG_QSO_SIZE))
      return false;
    if (at == 0 && std::memchr(qso, '\0', 8) == nullptr) return false;
    if (!zlog_lengths_fit(qso) || (at > 0 && !zlog_indexes_fit(qso))) return false;
  }
  return true;
}

template <class Sink>
void read(log_reader& log, Sink& sink) {
  std::uint64_t size = 0;
  if (log.file == nullptr || !input_size(*log.file, size) || size < ZLOG_QSO_SIZE) return;
  const std::uint64_t qsos = size / ZLOG_QSO_SIZE - 1;
  read_saved_qsos(log, {ZLOG_QSO_SIZE, ZLOG_QSO_SIZE, qsos}, sink.skipped,
                  zlog_qso_taker(MODES, std::size(MODES), sink));
  // Bytes past the last whole saved QSO: a saved QSO cut short.
  if (size % ZLOG_QSO_SIZE != 0) skip_missing(sink.skipped, static_cast<std::int64_t>(qsos) + 1, 1);
}

}  // namespace

const log_format ZLO_FORMAT = zlog_file_row({
    .name = "zLog's own file, older",
    .japanese_name = "zLogの保存ファイル（旧形式）",
    .told_by = evidence::saved_shape,
    .recognises_file = has_its_shape,
    .read = readers_of([](log_reader& log, auto& sink) { read(log, sink); }),
    .extensions = {".ZLO"},
});
