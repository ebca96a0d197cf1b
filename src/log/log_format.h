#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/call_key.h"
#include "log/log_identity.h"
#include "log/log_reader.h"

struct sheet_sink;
struct qso_receiver;

// A kind's reader, made from one template over its sink (log/qso_sink.h)
// for each of the two sinks there are.
struct qso_readers {
  void (*to_sheets)(log_reader& log, sheet_sink& sink) = nullptr;
  void (*to_receiver)(log_reader& log, qso_receiver& sink) = nullptr;
};

// The readers of `Read`, a function object without state that reads the
// whole log from its first line on and hands every QSO to the sink it is
// called with.
template <class Read>
constexpr qso_readers readers_of(Read) {
  return {[](log_reader& log, sheet_sink& sink) { Read{}(log, sink); },
          [](log_reader& log, qso_receiver& sink) { Read{}(log, sink); }};
}

// What tells a kind from the others. The kinds are tried in this order, and
// kinds told by the same evidence in the order of the table: a saved file
// before any text is looked at, the newer ones by their signature, the
// older zLog file by its shape alone; then a summary sheet, which may start
// with "<" as an ADIF log may; then the text exports by their signatures;
// then the first-character rule, and last the kind that takes any log.
enum class evidence { saved_signature, saved_shape, wrapper, signature, first_character, anything };

// One kind of log, everything about it that is not its reader's own.
//
// The fields a family of rows shares have defaults, so that the family's
// maker (zlog_family.h) fills them in; every row still gives them all.
struct log_format {
  // The console line that names the kind of log, line end included.
  std::string_view recognition = {};
  // What the help calls this kind.
  std::string_view name;
  // The same in Japanese, UTF-8, for the Japanese page.
  std::string_view japanese_name = {};
  // The program whose export this is, as the warning about a log with no QSO
  // on a known band asks after it; empty for a kind it does not name.
  std::string_view exporter = {};
  // The bands it can name: the first rows of the band table.
  int band_count = 0;
  // The rule its call keys are made by.
  key_rule keyed_by = key_rule::portable_suffix;
  // Width of one station's field on the sheet.
  std::int16_t column_width = 0;
  evidence told_by = evidence::signature;
  // Whether a text log is of this kind, from its first line (CRs dropped)
  // and as much of its start as is read. Null for a saved file.
  bool (*recognises)(std::string_view first_line, std::string_view start) = nullptr;
  // Whether a log is a saved file of this kind, from its bytes, where its name
  // has none of `extensions`. Null for the text exports.
  bool (*recognises_file)(input_file& file) = nullptr;
  // For a log that only wraps one of another kind (the summary sheet): starts
  // `inner` on the log it holds. Null for every kind that is a log itself.
  void (*unwrap)(log_reader& outer, log_reader& inner) = nullptr;
  qso_readers read = {};
  // Whose log it is and of which contest, from the log's start, raw bytes as
  // the log holds them; null for a kind whose header names neither.
  log_identity (*identity)(std::string_view start) = nullptr;
  // Whether its QSOs carry a time this program reads.
  bool keeps_time = true;
  // Whether the kind states its times in UTC, as Cabrillo and ADIF do: the
  // check measures every log's clock against such logs.
  bool keeps_utc = false;
  // The extensions, upper case, that other programs save this kind under;
  // empty views past the last. A saved file under one of them, in either
  // case, is of this kind.
  std::array<std::string_view, 2> extensions = {};

  // A file a logging program saves, which is no text.
  bool saved() const { return recognises_file != nullptr; }
};

// Every kind, one row each, in the order the help lists them, which is also
// the order a log is looked for under their extensions.
std::span<const log_format* const> log_kinds();

// The extensions of every kind, each once, in the order the log is looked
// for under them.
std::vector<std::string_view> known_extensions();

// The programs whose exports are read, each once, in the order the help
// lists them: "zLog, CCC, CTESTWIN, ADIF or Cabrillo".
std::string exporters_named();

// The row of the saved file kind that takes the log opened under `name`, by
// its extension or its bytes, or null when it is none of them and is read as
// text.
const log_format* recognise_saved_log(std::string_view name, input_file& file);

// The row of the first text kind whose evidence the log's start shows; the
// summary sheet's row among them.
const log_format& match_format(std::string_view first_line, std::string_view start);

// A log as the run reads it: its kind, and the reader its QSOs come from.
struct recognised_log {
  const log_format& format;
  log_reader& qsos;  // the log's own reader, or the one of the log a summary sheet holds
  // The kind that holds it, the summary sheet; null for a log read as it stands.
  const log_format* wrapper = nullptr;
};

// Recognises the log `log` reads, opened under `name` as `file`: a saved file
// by its name or its bytes, any other by its text. A summary sheet is
// unwrapped first, into `inner`, and is of the kind of the log it holds; a
// summary sheet inside one is no log this program knows, and read as the
// kind that takes any log.
recognised_log recognise_log(std::string_view name, input_file& file, log_reader& log,
                             log_reader& inner);

// As recognise_log, for a log known to be no saved file.
recognised_log recognise_text_log(log_reader& log, log_reader& inner);

// What the page calls the kind of log the run read, in English, or in
// Japanese (UTF-8) for the Japanese page.
std::string kind_name(const recognised_log& log);
std::string japanese_kind_name(const recognised_log& log);

extern const log_format ZLOX_FORMAT;
extern const log_format ZLO_FORMAT;
extern const log_format LG8_FORMAT;
extern const log_format ZLOG_LONG_FORMAT;
extern const log_format ZLOG_ALL_FORMAT;
extern const log_format CTESTWIN_FORMAT;
extern const log_format TABLE_FORMAT;
extern const log_format JARL_LIST_FORMAT;
extern const log_format SUMMARY_SHEET_FORMAT;
extern const log_format ADIF_FORMAT;
extern const log_format CABRILLO_FORMAT;
extern const log_format ZLOG_FORMAT;
extern const log_format CCC_FORMAT;
