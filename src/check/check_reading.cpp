#include "check/check_reading.h"

#include <new>
#include <string>
#include <utility>

#include "base/failure.h"
#include "check/own_call.h"
#include "log/call_likeness.h"
#include "log/log_format.h"
#include "log/log_identity.h"
#include "log/log_reader.h"
#include "log/qso_sink.h"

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

// Where a checked log's reader hands its QSOs: kept whole, with their times.
struct timed_receiver final : qso_receiver {
  timed_receiver(timed_qsos& qsos, qso_exchanges* exchanges) : into(qsos), kept(exchanges) {}
  void take(const qso& q) override {
    const std::size_t before = into.qsos.size();
    into.add(q);
    // Beside every QSO kept, and no other.
    if (kept != nullptr && into.qsos.size() != before) kept->add(*q.details);
  }
  timed_qsos& into;
  qso_exchanges* kept;  // null: not kept
};

void read_opened(checked_log& log, input_file& file, std::vector<char>& buffer) {
  std::int64_t changed = 0;
  if (input_modified(file, changed)) log.changed_year = year_of(changed);
  log_reader reader;
  const kept_buffer keep(reader, buffer);
  if (!start_reading(reader, file)) {
    log.problem = "cannot read it: " + reader.failure;
    return;
  }
  // Read while the start is at hand: unwrapping a summary sheet reads on.
  std::string own_call = own_call_of(log_start(reader), log.name);
  if (log.keeps_exchanges) log.header = identity_of_log(log_start(reader));
  // The log a summary sheet holds, read through the sheet's own reader.
  log_reader inner;
  const recognised_log recognised = recognise_log(log.name, file, reader, inner);
  const log_format& format = recognised.format;
  log.format_name = kind_name(recognised);
  log.saved_file = format.saved();
  log.keeps_utc = format.keeps_utc;
  // Told while the start is at hand, and only warned of once its calls are read.
  const kind_taken taken = kind_taken_of(recognised, log.name);
  if (!format.keeps_time) {
    log.problem = std::string(format.name) + " keeps no time of its QSOs";
    return;
  }
  log.own_call = std::move(own_call);
  if (log.own_call.empty()) {
    log.problem = "names no own call, in its header or its file name";
    return;
  }
  timed_receiver sink(log.qsos, log.keeps_exchanges ? &log.exchanges : nullptr);
  sink.skipped.name_every = log.skipped.name_every;
  sink.skipped.numbered = format.saved();
  format.read.to_receiver(recognised.qsos, sink);
  log.qsos.settle_date_order();
  log.skipped = std::move(sink.skipped);
  if (recognised.qsos.failed) {
    log.problem = "cannot read it to its end: " + recognised.qsos.failure;
    return;
  }
  if (log.qsos.over_limit) {
    log.qsos = {};
    log.exchanges = {};
    log.problem = "holds more QSOs or bytes of calls than a check can number (" +
                  std::to_string(MAX_TIMED_QSOS) + " QSOs, " + std::to_string(MAX_CALL_BYTES) +
                  " bytes)";
    return;
  }
  // Checked, such a file would make every QSO the other logs had with its
  // station not-in-log.
  const std::string misread = misread_reason(taken, likeness_of_calls(log.qsos));
  const std::int64_t unread = log.skipped.total() + log.qsos.too_long;
  if (log.qsos.qsos.empty() || !misread.empty()) {
    log.no_log = true;
    if (misread.empty() && unread == 0) {
      log.problem = "it holds no QSO";
    } else {
      log.problem = "it is no log (";
      log.problem
          .append(!misread.empty() ? misread
                                   : "no QSO of it reads, " + std::to_string(unread) + " skipped")
          .append(")");
    }
    return;
  }
  log.checked = true;
}

}  // namespace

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
