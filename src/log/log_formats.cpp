#include "log/log_format.h"

namespace {

// In the order they are tried: the signatures of the exports that have one
// first, then the first-character rule, which takes any log at all.
const log_format* const FORMATS[] = {
    &CCC_FORMAT,
    &ZLOG_FORMAT,
};

}  // namespace

const log_format& recognise_format(std::string_view first_line, std::string_view start) {
  for (const log_format* format : FORMATS)
    if (format->recognises(first_line, start)) return *format;
  return ZLOG_FORMAT;
}
