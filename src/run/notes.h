#pragma once

// What a normal run says on standard error, beside the report: whether the
// log looked like one it could read, what it skipped, and how the QSOs read
// became the stations on the sheets.

#include <cstdint>
#include <string>
#include <string_view>

#include "log/distribution.h"
#include "log/log_look.h"

// The line for standard error when the log opened as `log_name` could not be
// read, for `reason` in the system's words.
std::string read_error_note(const std::string& log_name, const std::string& reason);

// Whether the log holds anything after its first line, from its first bytes.
bool holds_more_than_first_line(std::string_view start);

// The lines for standard error after a normal run on the log opened as
// `log_name`, whose sheets hold `stations` in all; `look` is what the log
// looked like, a saved file being text here; `misread` the warning that its
// calls do not look like calls (log/call_likeness.h), if any.
std::string run_notes(const std::string& log_name, bool more_than_first_line,
                      const distribution_counts& counts, std::int32_t stations,
                      log_look look = log_look::text, std::string_view misread = {});
