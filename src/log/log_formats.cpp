#include <algorithm>
#include <iterator>

#include "log/log_format.h"
#include "log/saved_records.h"

namespace {

// In the order they are tried: the signatures of the exports that have one
// first, then the first-character rule, which takes any log at all. The
// summary sheet starts with "<" as an ADIF file may: it goes before ADIF.
const log_format* const FORMATS[] = {
    &SUMMARY_SHEET_FORMAT, &ZLOG_LONG_FORMAT, &ZLOG_ALL_FORMAT, &CTESTWIN_FORMAT, &JARL_LIST_FORMAT,
    &ADIF_FORMAT,          &CABRILLO_FORMAT,  &CCC_FORMAT,      &ZLOG_FORMAT,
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

// In the order the help lists them: the DOS text exports first, the other
// programs' after, the saved files last.
const log_format* const DESCRIBED[] = {
    &ZLOG_FORMAT,     &CCC_FORMAT,       &ZLOG_LONG_FORMAT,     &ZLOG_ALL_FORMAT,
    &CTESTWIN_FORMAT, &JARL_LIST_FORMAT, &SUMMARY_SHEET_FORMAT, &ADIF_FORMAT,
    &CABRILLO_FORMAT, &ZLOX_FORMAT,      &ZLO_FORMAT,           &LG8_FORMAT,
};

}  // namespace

std::vector<const log_format*> described_formats() {
  return {std::begin(DESCRIBED), std::end(DESCRIBED)};
}

std::string exporters_named() {
  std::vector<std::string_view> names;
  for (const log_format* format : DESCRIBED)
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

log_format recognise_format(std::string_view first_line, std::string_view start) {
  const log_format& outer = match_format(first_line, start);
  if (&outer != &SUMMARY_SHEET_FORMAT) return outer;
  log_format format = summary_inner_format(start);
  // The inner log's bands, key and layout; the outer file's reader and name.
  format.name = outer.name;
  format.read = outer.read;
  return format;
}
