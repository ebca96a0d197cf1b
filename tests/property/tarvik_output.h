// Reads back what a tarvik run leaves: the dupe sheets and the console report.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sheet_group {
  std::string heading;                          // the two Shift_JIS bytes before the ':'
  std::vector<std::vector<std::string>> lines;  // the calls of each line of the group
};

struct parsed_sheet {
  std::string error;  // empty when the sheet has the expected layout
  std::string header;
  std::vector<sheet_group> groups;
  int footer_count = -1;
};

// `column_width` is the width a call is padded to: 9 on zLog-type sheets, 11 on
// CCC-type ones. Every field is checked against it, so a misplaced blank is an
// error rather than a silently different split.
parsed_sheet parse_sheet(std::string_view bytes, int column_width);

// Every call of the sheet in the order it stands.
std::vector<std::string> calls_of(const parsed_sheet& sheet);

// The ASCII digit or letter whose Shift_JIS full-width form is `heading`.
std::optional<char> ascii_of_heading(std::string_view heading);

// The count on the report line of band `label` ("[1.9MHz]") naming `file_name`.
std::optional<int> reported_count(std::string_view out, std::string_view label,
                                  std::string_view file_name);

// The count on the report's TOTAL line.
std::optional<int> reported_total(std::string_view out);
