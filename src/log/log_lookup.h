#pragma once

// Where the log is: the names a log may have, tried in a fixed order.

#include <string>
#include <vector>

#include "platform/file.h"

struct log_lookup {
  std::string name;    // as opened; when none was, the first name tried
  std::string base;    // what the band files are named after
  std::string reason;  // why the first name could not be opened
  // The first later name that is there but would not open, and why: "NAME: reason".
  std::string other;
  bool opened;
  // Where no name opened as it stands: the files that are the first name to
  // be tried but for case, when two or more are (MyLog.TXT and mylog.Txt), and
  // none was guessed between.
  std::vector<std::string> alike = {};
};

// Opens the log for reading under the first of the names it may have: BASE.TXT,
// then as typed with .TXT and .txt; then, for each of the formats' extensions in
// turn (known_extensions: .ALL, .ADI, .ADIF, .LOG, .CBR, .ZLOX, .ZLO, .LG8),
// BASE and then the name as typed, each with the extension in upper and then
// in lower case. Then the same without a ".txt" typed along
// (the band files are then named without it), then the name as typed itself
// (the band files named after it without its extension). Then each of these
// names in that order but for case, in the folder's names: the first that one
// file there matches is opened; where two or more do, none is.
log_lookup open_log(input_file& log, const std::string& base, const std::string& typed);

// The names open_log tries, in its order, as one line for a reader: the .TXT
// names in full, the extensions as a list.
std::string names_tried(const std::string& base, const std::string& typed);
