#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_text.h"

// Rebuilds the band file `file_name` as its dupe sheet: loads and sorts its
// entries, writes every distinct station once (once per mode with the mode
// option) and sets g_run.stations. The band report sets previous_group first.
void sort(const std::string& file_name);

// Hands every distinct station of the ordered `entries` to put_station: of a
// run of entries for the same station only the last.
void write_stations(text_writer& sheet, const std::vector<std::string_view>& entries);

// Appends one station to the open sheet with its group heading or line break.
// `entry` is copied before its call is restored, so the caller's text stays.
void put_station(text_writer& sheet, std::string_view entry);
