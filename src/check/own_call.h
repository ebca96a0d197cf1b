#pragma once

#include <string>
#include <string_view>

// The call of the station whose log this is, upper-cased: from the log's own
// header where its kind has one (Cabrillo CALLSIGN:, ADIF STATION_CALLSIGN or
// else OPERATOR, the summary sheet's <CALLSIGN>), else the first word of the
// file's name that reads as a call (JA1ABC.TXT, ja1abc_acag.adi). Empty when
// neither gives one. `start` is the log's start as read.
std::string own_call_of(std::string_view start, std::string_view file_name);
