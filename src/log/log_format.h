#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/call_key.h"
#include "log/log_reader.h"

struct qso_sink;

// One kind of log export. What tells the kinds apart beyond their reader is
// data here, so that a new kind is one file with its row and reader.
//
// A reader hands in each QSO in one of two ways:
// - sink.take(band, call, mode) screens nothing: `band` must be a row of the
//   band table, and the call goes on the sheet as it stands, even empty. Right
//   for the column logs, zLog and CCC, whose line already places the band and
//   whose call is a token, so holds no blank or line end; their lines with no
//   call have always been empty keys.
// - sink.offer(band, call, mode) screens first: an empty call, or one holding
//   a blank, a tab, a line end or a Ctrl-Z, counts as skipped with no call,
//   NO_BAND as skipped on an unknown band; the rest is taken with the ASCII
//   letters of call and mode upper-cased. Right for every other export, whose
//   fields another program wrote and may be empty, in any case, or on a band
//   this program has no sheet for.
//
// The fields a family of rows shares have defaults, so that the family's
// maker (zlog_family.h) fills them in; every row still gives them all.
struct log_format {
  // The console line that names the kind of log, line end included.
  std::string_view recognition = {};
  // What the help calls this kind.
  std::string_view name;
  // The program whose export this is, as the warning about a log with no QSO
  // on a known band asks after it; empty for a kind it does not name.
  std::string_view exporter = {};
  // The bands it can name: the first rows of the band table.
  int band_count = 0;
  // The rule its call keys are made by.
  key_rule keyed_by = key_rule::portable_suffix;
  // Width of one station's field on the sheet.
  std::int16_t column_width = 0;
  // Whether a log is of this kind, from its first line (CRs dropped) and as
  // much of its start as is read.
  // Null for a saved file, which recognises_file tells instead.
  bool (*recognises)(std::string_view first_line, std::string_view start) = nullptr;
  // Reads the whole log from its first line on and hands every QSO to `sink`.
  void (*read)(log_reader& log, qso_sink& sink);
  // For a file a logging program saves, with no text to tell it by: whether
  // the log is one, from its bytes, where its name has none of `extensions`.
  // Null for the text exports.
  bool (*recognises_file)(input_file& file) = nullptr;
  // The extensions, upper case, that other programs save this kind under, in
  // the order the log is looked for under them; empty views past the last.
  // A saved file under one of them, in either case, is of this kind.
  std::array<std::string_view, 2> extensions = {};
};

// The extensions of every kind, each once, in the order the log is looked
// for under them.
std::vector<std::string_view> known_extensions();

// A kind of log as the help lists it.
struct described_kind {
  std::string_view name;
  bool saved;  // a file a logging program saves, which is no .TXT
  std::array<std::string_view, 2> extensions;
};

// Every kind, in the order the help lists them.
std::vector<described_kind> described_kinds();

// The programs whose exports are read, each once, in the order the help
// lists them: "zLog, CCC, CTESTWIN, ADIF or Cabrillo".
std::string exporters_named();

// The row of the saved file kind that takes the log opened under `name`, by
// its extension or its bytes, or null when it is none of them and is read as
// text.
const log_format* recognise_saved_log(std::string_view name, input_file& file);

// The row of the first kind, in a fixed order, whose signature the log's
// start shows; a log that matches none of the others is a zLog-type log.
const log_format& match_format(std::string_view first_line, std::string_view start);

// A log as the run reads it: its kind, and the reader its QSOs come from.
struct recognised_log {
  const log_format& format;
  log_reader& qsos;  // the log's own reader, or the one of the log a summary sheet holds
  bool saved;        // a file a logging program saves
  bool in_summary_sheet;
};

// Recognises the log `log` reads, opened under `name` as `file`: a saved file
// by its name or its bytes, any other by its text. A summary sheet is
// unwrapped first, into `inner`, and is of the kind of the log it holds; a
// summary sheet inside one is no log this program knows, and read as a
// zLog-type log.
recognised_log recognise_log(std::string_view name, input_file& file, log_reader& log,
                             log_reader& inner);

// As recognise_log, for a log known to be no saved file.
recognised_log recognise_text_log(log_reader& log, log_reader& inner);

// What the page calls the kind of log the run read.
std::string kind_name(const recognised_log& log);

extern const log_format ZLOX_FORMAT;
extern const log_format ZLO_FORMAT;
extern const log_format LG8_FORMAT;
extern const log_format ZLOG_LONG_FORMAT;
extern const log_format ZLOG_ALL_FORMAT;
extern const log_format CTESTWIN_FORMAT;
extern const log_format JARL_LIST_FORMAT;
extern const log_format ADIF_FORMAT;
extern const log_format CABRILLO_FORMAT;
extern const log_format ZLOG_FORMAT;
extern const log_format CCC_FORMAT;
