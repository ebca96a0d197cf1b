/*
 * Matches a log's start to its kind and calls that kind's identity function, if it has one.
 */
#include "log/log_identity.h"

#include "base/shift_jis.h"
#include "log/log_format.h"
#include "log/log_reader.h"
#include "log/qso_fields.h"

// Trimming comes first, so leading blanks use up none of the 64.
std::string identity_value(std::string_view value) {
  return std::string(trimmed(value).substr(0, IDENTITY_MOST));
}

std::string owner_call(const log_identity& identity) {
  return reads_as_call(identity.owner) ? upper_cased(identity.owner) : std::string();
}

log_identity identity_of_log(std::string_view start) {
  const log_format& kind = match_format(first_line_of(start), start);
  return kind.identity != nullptr ? kind.identity(start) : log_identity{};
}
