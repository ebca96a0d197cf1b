#include <algorithm>
#include <iterator>

#include "log/log_format.h"
#include "log/saved_qsos.h"
#include "log/summary_sheet.h"

namespace {

// In the order they are tried: the signatures of the exports that have one
// first, then the first-character rule, which takes any log at all. A
// summary sheet, which starts with "<" as an ADIF file may, is unwrapped
// before any of them is tried.
const log_format* const FORMATS[] = {
    &ZLOG_LONG_FORMAT, &ZLOG_ALL_FORMAT, &CTESTWIN_FORMAT, &JARL_LIST_FORMAT,
    &ADIF_FORMAT,      &CABRILLO_FORMAT, &CCC_FORMAT,      &ZLOG_FORMAT,
};

// The files the logging programs save, told by name or by their bytes before
// any text is looked at: the newer zLog file has a signature, the older one
// only a shape.
const log_format* const SAVED_FORMATS[] = {&ZLOX_FORMAT, &LG8_FORMAT, &ZLO_FORMAT};

// The kinds saved under extensions of their own, in the order a log is looked
// for under them, which users know: it differs from the orders of
// recognition, where a shape alone must come last.
const log_format* const BY_EXTENSION[] = {&ZLOG_ALL_FORMAT, &ADIF_FORMAT, &CABRILLO_FORMAT,
                                          &ZLOX_FORMAT,     &ZLO_FORMAT,  &LG8_FORMAT};

constexpr std::string_view SUMMARY_SHEET_NAME = "JARL summary sheet";

// In the order the help lists them: the DOS text exports first, the other
// programs' after, the saved files last. The summary sheet, which is no row,
// stands where the null is.
const log_format* const DESCRIBED[] = {
    &ZLOG_FORMAT,     &CCC_FORMAT,       &ZLOG_LONG_FORMAT, &ZLOG_ALL_FORMAT,
    &CTESTWIN_FORMAT, &JARL_LIST_FORMAT, nullptr,           &ADIF_FORMAT,
    &CABRILLO_FORMAT, &ZLOX_FORMAT,      &ZLO_FORMAT,       &LG8_FORMAT,
};

}  // namespace

std::vector<described_kind> described_kinds() {
  std::vector<described_kind> kinds;
  for (const log_format* format : DESCRIBED)
    if (format == nullptr)
      kinds.push_back({SUMMARY_SHEET_NAME, false, {}});
    else
      kinds.push_back({format->name, format->recognises_file != nullptr, format->extensions});
  return kinds;
}

std::string exporters_named() {
  std::vector<std::string_view> names;
  for (const log_format* format : DESCRIBED)
    if (format != nullptr && !format->exporter.empty() &&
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
  for (const log_format* format : BY_EXTENSION)
    for (const std::string_view ext : format->extensions)
      if (!ext.empty()) extensions.push_back(ext);
  return extensions;
}

const log_format* recognise_saved_log(std::string_view name, input_file& file) {
  for (const log_format* format : SAVED_FORMATS) {
    const auto& ext = format->extensions;
    if (std::any_of(ext.begin(), ext.end(),
                    [&](std::string_view e) { return !e.empty() && has_extension(name, e); }) ||
        format->recognises_file(file))
      return format;
  }
  return nullptr;
}

const log_format& match_format(std::string_view first_line, std::string_view start) {
  for (const log_format* format : FORMATS)
    if (format->recognises(first_line, start)) return *format;
  return ZLOG_FORMAT;
}

recognised_log recognise_log(std::string_view name, input_file& file, log_reader& log,
                             log_reader& inner) {
  if (const log_format* saved = recognise_saved_log(name, file)) return {*saved, log, true, false};
  return recognise_text_log(log, inner);
}

recognised_log recognise_text_log(log_reader& log, log_reader& inner) {
  const std::string first_line = first_line_of(log_start(log));
  if (!is_summary_sheet(first_line))
    return {match_format(first_line, log_start(log)), log, false, false};
  unwrap_summary_sheet(log, inner);
  const std::string inner_first = first_line_of(log_start(inner));
  // A summary sheet inside one is no log this program knows.
  if (is_summary_sheet(inner_first)) return {ZLOG_FORMAT, inner, false, true};
  return {match_format(inner_first, log_start(inner)), inner, false, true};
}

std::string kind_name(const recognised_log& log) {
  std::string name(log.format.name);
  if (log.in_summary_sheet) name.append(" in a ").append(SUMMARY_SHEET_NAME);
  return name;
}
