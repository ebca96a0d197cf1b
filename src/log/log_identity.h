#pragma once

// Whose log it is and of which contest, where the log itself says so.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct log_identity {
  std::string owner;    // the call the log was kept under; empty where it names none
  std::string contest;  // the contest's name or id as the log gives it; empty where none
  // What the header claims, for a check that scores the contest: the score
  // as written, each CATEGORY- line of a Cabrillo header (its tag and
  // value), a summary sheet's category; empty where it gives none.
  std::string claimed_score;
  std::vector<std::pair<std::string, std::string>> categories;
  std::string summary_category;
};

// Longest value kept of either: a header line is no place for more.
inline constexpr std::size_t IDENTITY_MOST = 64;

// The owner a header names, as a call, upper-cased: what the page shows and
// the check takes for the log's own call. Empty where the header names none,
// or names something that does not read as a call.
std::string owner_call(const log_identity& identity);

// A value of the header as it is kept: without the blanks around it, and no
// longer than IDENTITY_MOST.
std::string identity_value(std::string_view value);

// From the start of a text log (log_start), raw bytes as the log holds them:
// a Cabrillo log's CALLSIGN: and CONTEST: lines; an ADIF log's first
// STATION_CALLSIGN, else its first OPERATOR, and its first CONTEST_ID; a
// table's first own call (STATION_CALLSIGN, MY_CALL, else OPERATOR) and
// CONTEST in its rows; a JARL
// summary sheet's <CALLSIGN> and <CONTESTNAME>; a Cabrillo log's
// CLAIMED-SCORE: and CATEGORY- lines, a summary sheet's <TOTALSCORE> and
// <CATEGORYNAME> (else <CATEGORYCODE>): as the row of the log's kind
// reads them. Nothing for the other kinds, which name neither.
log_identity identity_of_log(std::string_view start);
