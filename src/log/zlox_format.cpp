// zLog's newer file (.ZLOX): "ZLOX" and the QSO count in its header, then
// saved QSOs of 384 bytes that begin as the older file's do.

#include <cstring>

#include "base/band_table.h"
#include "log/log_format.h"
#include "log/saved_qsos.h"
#include "log/zlog_family.h"
#include "log/zlog_saved_qso.h"

namespace {

constexpr std::size_t QSO_SIZE = 384;
const char* const MODES[] = {"CW", "SSB", "FM", "AM", "RTTY", "FT4", "FT8", "Other"};

bool recognises_file(input_file& file) {
  char magic[4];
  return read_input_fully_at(file, 0, magic, 4) == 4 && std::memcmp(magic, "ZLOX", 4) == 0;
}

template <class Sink>
void read(log_reader& log, Sink& sink) {
  read_counted_qsos(log, 4, 4, QSO_SIZE, QSO_SIZE, sink.skipped,
                    zlog_qso_taker(MODES, std::size(MODES), sink));
}

}  // namespace

const log_format ZLOX_FORMAT = zlog_file_row({
    .name = "zLog's own file",
    .japanese_name = "zLogの保存ファイル",
    .told_by = evidence::saved_signature,
    .recognises_file = recognises_file,
    .read = readers_of([](log_reader& log, auto& sink) { read(log, sink); }),
    .extensions = {".ZLOX"},
});
