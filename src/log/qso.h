#pragma once

// One QSO as a reader hands it over: what the sheets need, and, for a sink
// that asks for them, the rest of what the log keeps of it.

#include <cstdint>
#include <string_view>

#include "base/band_table.h"

// A date and the minute of its day; a year of 0 where the log gives none.
struct civil_minute {
  int year = 0;
  int month = 0;
  int day = 0;
  int minute = 0;
};

// What a log keeps of a QSO beyond its sheet entry, as far as its kind keeps
// it; empty where it does not.
struct qso_details {
  std::string_view date = {}, time = {};  // as the log writes them ("2017-06-04", "06 04"; "0900")
  // A saved file's clock, which is a number, not a text: read once, here,
  // in place of date and time.
  bool has_clock = false;
  civil_minute clock = {};
  std::string_view sent = {}, received = {};  // the exchanges, as the log writes them
  std::int64_t khz = 0;                       // the frequency, where the log gives one; 0 where not
};

inline constexpr qso_details NO_DETAILS = {};

// Every text is a view into the reader's line or record, valid only while
// the sink takes the QSO; what a sink keeps it copies.
struct qso {
  int band = NO_BAND;          // a row of the band table, or NO_BAND
  std::string_view call = {};  // as the log writes it
  std::string_view mode = {};  // the mode's name ("CW", "SSB", "FT8"), empty where none
  std::int64_t place = 0;      // its line in a text log, its number in a saved file
  // The band or frequency field as the log writes it, to name the QSO by
  // when it is on no band; empty where the band is no text.
  std::string_view band_text = {};
  // Filled only for a sink whose WANTS_DETAILS is true: the sheets' readers
  // do not pay for it. Apart, so that the compiler keeps the rest in
  // registers on the sheets' hot loops.
  const qso_details* details = &NO_DETAILS;
};
