#pragma once

// Reads a log through one format's reader into real bands whose files are
// never opened (a small log never fills a write block): the one way the unit
// tests read a log into bands. Most tests then look at what reached each band
// as "<band row> <call> <mode>", sorted.

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/band_file.h"
#include "base/qso_place.h"
#include "log/log_format.h"
#include "log/log_reader.h"
#include "log/qso_sink.h"
#include "unit_support.h"

// What a reader handed to its sink.
struct bands_read {
  std::array<band_file, BAND_COUNT> bands;
  skipped_qsos skipped;
  std::int32_t calls_guessed = 0;
  qso_places places;  // where each QSO stands, when asked for
};

// Reads what `reader` still gives through `format`'s reader into `into`, the
// modes kept apart or not as `by_mode` says; with `note_places`, where each
// QSO stands goes to into.places as a run naming its duplicates keeps it.
inline void read_into_bands(const log_format& format, log_reader& reader, bool by_mode,
                            bands_read& into, bool note_places = false) {
  sheet_sink sink(into.bands, format.keyed_by, by_mode, note_places ? &into.places : nullptr);
  format.read.to_sheets(reader, sink);
  into.skipped = sink.skipped;
  into.calls_guessed = sink.calls_guessed;
}

// One QSO as a reader handed it over, every text copied.
struct qso_taken {
  int band;
  std::string call, mode;
  std::int64_t place;
  std::string date, time;
  bool has_clock;
  civil_minute clock;
  std::string sent, received;
  std::int64_t khz;
};

// Keeps every QSO whole, in the order handed over.
struct qso_recorder final : qso_receiver {
  std::vector<qso_taken> qsos;
  void take(const qso& q) override {
    const qso_details& d = *q.details;
    qsos.push_back({q.band, std::string(q.call), std::string(q.mode), q.place, std::string(d.date),
                    std::string(d.time), d.has_clock, d.clock, std::string(d.sent),
                    std::string(d.received), d.khz});
  }
};

struct format_reading {
  std::vector<std::string> qsos;  // "<band row> <call> <mode>", sorted; "-" for no mode
  std::vector<qso_taken> whole;   // in the order handed over
  skipped_qsos skipped;
  std::int32_t calls_guessed = 0;
};

inline format_reading read_from(const log_format& format, log_reader& reader) {
  qso_recorder recorder;
  format.read.to_receiver(reader, recorder);
  format_reading got;
  got.skipped = recorder.skipped;
  got.calls_guessed = recorder.calls_guessed;
  for (const qso_taken& q : recorder.qsos)
    got.qsos.push_back(std::to_string(q.band) + " " + q.call + " " +
                       (q.mode.empty() ? "-" : q.mode));
  std::sort(got.qsos.begin(), got.qsos.end());
  got.whole = std::move(recorder.qsos);
  return got;
}

inline format_reading read_with(const log_format& format, std::string_view text) {
  log_reader reader;
  start_reading_text(reader, std::vector<char>(text.begin(), text.end()));
  return read_from(format, reader);
}

// A text log read as the run reads it: recognised, a summary sheet unwrapped
// first, then read by the reader of its kind.
struct recognised_reading {
  const log_format* format;
  std::string kind;           // as the page names it
  std::string japanese_kind;  // as the Japanese page names it
  format_reading got;
};

inline recognised_reading read_recognised(log_reader& reader) {
  log_reader inner;
  const recognised_log log = recognise_text_log(reader, inner);
  return {&log.format, kind_name(log), japanese_kind_name(log), read_from(log.format, log.qsos)};
}

inline recognised_reading read_recognised(std::string_view text) {
  log_reader reader;
  start_reading_text(reader, std::vector<char>(text.begin(), text.end()));
  return read_recognised(reader);
}

// As read_with, from the file `name`, in the blocks the reader takes.
inline format_reading read_file_with(const log_format& format, const std::string& name) {
  input_file file;
  log_reader reader;
  if (!open_input(file, name) || !start_reading(reader, file)) {
    format_reading unreadable;
    unreadable.qsos = {"unreadable"};
    return unreadable;
  }
  return read_from(format, reader);
}

// As read_recognised, from the file `name`, in the blocks the reader takes.
inline recognised_reading read_file_recognised(const std::string& name) {
  input_file file;
  log_reader reader;
  if (!open_input(file, name) || !start_reading(reader, file))
    return {nullptr, "unreadable", "", {}};
  return read_recognised(reader);
}

inline bool operator==(const format_reading& a, const format_reading& b) {
  return a.qsos == b.qsos && a.skipped.total() == b.skipped.total() &&
         a.skipped.no_call == b.skipped.no_call && a.skipped.cut_short == b.skipped.cut_short &&
         a.skipped.damaged == b.skipped.damaged && a.calls_guessed == b.calls_guessed;
}

// One QSO line or record after the log's own first lines, and what it gives.
struct qso_row {
  std::string text;
  std::string qso;  // "<band row> <call> <mode>", or empty when skipped
  int no_call = 0, unknown_band = 0, cut_short = 0, damaged = 0;
};

inline void expect_rows(const log_format& format, const std::string& head,
                        const std::vector<qso_row>& rows, const std::string& tail = "") {
  for (const qso_row& r : rows) {
    const format_reading got = read_with(format, head + r.text + tail);
    const std::vector<std::string> want =
        r.qso.empty() ? std::vector<std::string>{} : std::vector<std::string>{r.qso};
    EXPECT_EQ(got.qsos, want) << r.text;
    EXPECT_EQ(got.skipped.no_call, r.no_call) << r.text;
    EXPECT_EQ(got.skipped.unknown_band, r.unknown_band) << r.text;
    EXPECT_EQ(got.skipped.cut_short, r.cut_short) << r.text;
    EXPECT_EQ(got.skipped.damaged, r.damaged) << r.text;
  }
}
