// zLog's own file (.ZLO): records of 256 bytes, the first the file's header.
// It has no signature: a file is one by its name, or by its shape (a size of
// whole records, a NUL early in the header where a text log has none, every
// length and index within its field).

#include <cstring>

#include "base/band_table.h"
#include "log/log_format.h"
#include "log/saved_records.h"
#include "log/zlog_family.h"
#include "log/zlog_record.h"

namespace {

const char* const MODES[] = {"CW", "SSB", "FM", "AM", "RTTY", "Other"};

bool has_its_shape(input_file& file) {
  std::uint64_t size = 0;
  if (!input_size(file, size) || size < ZLOG_RECORD || size % ZLOG_RECORD != 0) return false;
  char record[ZLOG_RECORD];
  for (std::uint64_t at = 0; at < size; at += ZLOG_RECORD) {
    if (read_input_fully_at(file, at, record, ZLOG_RECORD) !=
        static_cast<std::ptrdiff_t>(ZLOG_RECORD))
      return false;
    if (at == 0 && std::memchr(record, '\0', 8) == nullptr) return false;
    if (!zlog_lengths_fit(record) || (at > 0 && !zlog_indexes_fit(record))) return false;
  }
  return true;
}

void take(const char* record, qso_sink& sink) {
  offer_zlog_record(record, MODES, std::size(MODES), sink);
}

void read(log_reader& log, qso_sink& sink) {
  std::uint64_t size = 0;
  if (log.file == nullptr || !input_size(*log.file, size) || size < ZLOG_RECORD) return;
  const std::uint64_t records = size / ZLOG_RECORD - 1;
  read_saved_records(log, sink, ZLOG_RECORD, ZLOG_RECORD, records, take);
  // Bytes past the last whole record: a record cut short.
  if (size % ZLOG_RECORD != 0) ++sink.skipped.cut_short;
}

}  // namespace

const log_format ZLO_FORMAT = zlog_file_row({
    .name = "zLog's own file, older",
    .read = read,
    .recognises_file = has_its_shape,
    .extensions = {".ZLO"},
});
