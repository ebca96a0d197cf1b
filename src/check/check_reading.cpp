#include "check/check_reading.h"

#include <array>
#include <new>
#include <string>
#include <utility>

#include "base/band_file.h"
#include "base/failure.h"
#include "check/own_call.h"
#include "log/log_format.h"
#include "log/log_reader.h"

namespace {

int year_of(std::int64_t seconds) { return date_of_minutes(seconds / 60).year; }

// Hands the buffer back to the next log however the reading ends.
class kept_buffer {
 public:
  kept_buffer(log_reader& reader, std::vector<char>& buffer) : reader_(reader), buffer_(buffer) {
    reader_.buffer = std::move(buffer_);
  }
  ~kept_buffer() { buffer_ = std::move(reader_.buffer); }
  kept_buffer(const kept_buffer&) = delete;
  kept_buffer& operator=(const kept_buffer&) = delete;

 private:
  log_reader& reader_;
  std::vector<char>& buffer_;
};

void read_opened(checked_log& log, input_file& file, std::vector<char>& buffer) {
  std::int64_t changed = 0;
  if (input_modified(file, changed)) log.changed_year = year_of(changed);
  log_reader reader;
  const kept_buffer keep(reader, buffer);
  if (!start_reading(reader, file)) {
    log.problem = "cannot read it: " + last_file_error();
    return;
  }
  // Read while the start is at hand: unwrapping a summary sheet reads on.
  std::string own_call = own_call_of(log_start(reader), log.name);
  // The log a summary sheet holds, read through the sheet's own reader.
  log_reader inner;
  const recognised_log recognised = recognise_log(log.name, file, reader, inner);
  const log_format& format = recognised.format;
  log.format_name = kind_name(recognised);
  log.saved_file = recognised.saved;
  // CTESTWIN's own file keeps no time of a QSO that this program knows.
  if (&format == &LG8_FORMAT) {
    log.problem = std::string(format.name) + " keeps no time of its QSOs";
    return;
  }
  log.own_call = std::move(own_call);
  if (log.own_call.empty()) {
    log.problem = "names no own call, in its header or its file name";
    return;
  }
  std::array<band_file, BAND_COUNT> unused;
  qso_sink sink{unused, format.keyed_by, true, {}};
  sink.checked = &log.qsos;
  log.qsos.counter = &recognised.qsos.place;
  format.read(recognised.qsos, sink);
  log.skipped = sink.skipped;
  log.qsos.counter = nullptr;
  if (recognised.qsos.failed) {
    log.problem = "cannot read it to its end: " + last_file_error();
    return;
  }
  log.checked = true;
}

}  // namespace

void read_checked_log(checked_log& log) {
  std::vector<char> buffer;
  read_checked_log(log, buffer);
}

void read_checked_log(checked_log& log, std::vector<char>& buffer) {
  try {
    input_file file;
    if (!open_input(file, log.name)) {
      log.problem = "cannot open it: " + last_file_error();
      return;
    }
    log.identity = file.identity;
    read_opened(log, file, buffer);
  } catch (const std::bad_alloc&) {
    log.qsos = {};
    log.checked = false;
    log.problem = "not enough memory to read it";
  } catch (const run_failure&) {
    log.qsos = {};
    log.checked = false;
    log.problem = "cannot read it";
  }
}

void read_checked_logs(std::vector<checked_log>& logs) {
  std::vector<char> buffer;
  for (checked_log& log : logs) read_checked_log(log, buffer);
}
