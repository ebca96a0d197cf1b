#include <algorithm>
#include <cassert>
#include <iterator>

#include "base/path_name.h"
#include "log/log_format.h"

namespace {

// Every kind, one line each, in the order the help lists them and the log is
// looked for under their extensions: the DOS text exports first, the other
// programs' after, the saved files last. How each is told from the others is
// in its row (`told_by`); among kinds told by the same evidence, the order
// here is the order they are tried in.
const log_format* const KINDS[] = {
    &ZLOG_FORMAT,           // DOS text: zLog and the like
    &CCC_FORMAT,            // DOS text: CCC
    &ZLOG_LONG_FORMAT,      // DOS text: zLog, long form
    &ZLOG_ALL_FORMAT,       // zLog for Windows
    &CTESTWIN_FORMAT,       // CTESTWIN
    &TABLE_FORMAT,          // a delimited table, before the list, whose heading it may share
    &JARL_LIST_FORMAT,      // the JARL log list
    &SUMMARY_SHEET_FORMAT,  // the JARL summary sheet, which holds one of the others
    &ADIF_FORMAT,           // ADIF
    &CABRILLO_FORMAT,       // Cabrillo
    &ZLOX_FORMAT,           // saved: zLog's newer file
    &ZLO_FORMAT,            // saved: zLog's older file
    &LG8_FORMAT,            // saved: CTESTWIN's file
};

// The kinds in the order they are tried.
std::vector<const log_format*> in_order_of_evidence() {
  std::vector<const log_format*> kinds(std::begin(KINDS), std::end(KINDS));
  std::stable_sort(kinds.begin(), kinds.end(), [](const log_format* a, const log_format* b) {
    return a->told_by < b->told_by;
  });
  // One kind takes any log, and it is tried last.
  assert(kinds.back()->told_by == evidence::anything &&
         kinds[kinds.size() - 2]->told_by != evidence::anything);
  return kinds;
}

const std::vector<const log_format*>& tried_in_order() {
  static const std::vector<const log_format*> kinds = in_order_of_evidence();
  return kinds;
}

// The kind that takes any log at all, tried last.
const log_format& taking_any_log() { return *tried_in_order().back(); }

}  // namespace

std::span<const log_format* const> log_kinds() { return KINDS; }

std::string exporters_named() {
  std::vector<std::string_view> names;
  for (const log_format* format : KINDS)
    if (!format->exporter.empty() &&
        std::find(names.begin(), names.end(), format->exporter) == names.end())
      names.push_back(format->exporter);
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text.append(i + 1 == names.size() ? " or " : ", ");
    text.append(names[i]);
  }
  return text;
}

std::vector<std::string_view> known_extensions() {
  std::vector<std::string_view> extensions;
  for (const log_format* format : KINDS)
    for (const std::string_view ext : format->extensions)
      if (!ext.empty()) extensions.push_back(ext);
  return extensions;
}

const log_format* recognise_saved_log(std::string_view name, input_file& file) {
  for (const log_format* format : tried_in_order()) {
    if (!format->saved()) continue;
    const auto& ext = format->extensions;
    if (std::any_of(ext.begin(), ext.end(),
                    [&](std::string_view e) { return !e.empty() && extension_is(name, e); }) ||
        format->recognises_file(file))
      return format;
  }
  return nullptr;
}

const log_format& match_format(std::string_view first_line, std::string_view start) {
  for (const log_format* format : tried_in_order())
    if (!format->saved() && format->recognises(first_line, start)) return *format;
  return taking_any_log();
}

recognised_log recognise_log(std::string_view name, input_file& file, log_reader& log,
                             log_reader& inner) {
  if (const log_format* saved = recognise_saved_log(name, file)) return {*saved, log};
  return recognise_text_log(log, inner);
}

recognised_log recognise_text_log(log_reader& log, log_reader& inner) {
  const log_format& kind = match_format(first_line_of(log_start(log)), log_start(log));
  if (kind.unwrap == nullptr) return {kind, log};
  kind.unwrap(log, inner);
  const std::string_view start = log_start(inner);
  const log_format& held = match_format(first_line_of(start), start);
  // A summary sheet inside one is no log this program knows.
  return {held.unwrap == nullptr ? held : taking_any_log(), inner, &kind};
}

std::string kind_name(const recognised_log& log) {
  std::string name(log.format.name);
  if (log.wrapper != nullptr) name.append(" in a ").append(log.wrapper->name);
  return name;
}

std::string japanese_kind_name(const recognised_log& log) {
  std::string name;
  if (log.wrapper != nullptr) name.append(log.wrapper->japanese_name).append("に入った");
  return name.append(log.format.japanese_name);
}
