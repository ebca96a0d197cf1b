#pragma once

#include <array>
#include <cstdint>
#include <string>

// Bands the program knows; which of them a log type uses is in the band table.
inline constexpr int BAND_COUNT = 12;

struct band_state {
  // text2call: the band file's name as opened, directory part included.
  std::string file_name;
  // text2call, one per line written; 0 means the band file was deleted again.
  // 32 bits: a 16-bit count wraps to 0 at 65536 lines and the full file would
  // be deleted as empty.
  std::int32_t lines_written = 0;
};

enum class log_kind : std::int16_t { ccc = 0, zlog = 1 };

struct run_state {
  // text2call, from the first character of the log; read by main, the routing,
  // the report and the sheet writer.
  log_kind log_type = log_kind::ccc;
  // parse_arguments: the same station in another mode counts as another station.
  bool mode_option = false;
  // parse_arguments: stations on one sheet line; 16 bits as the command line
  // reduces Num to them, always at least 1 once the run starts.
  std::int16_t stations_per_line = 0;
  // main, after text2call: width of one station field on a sheet (9 or 11).
  std::int16_t column_width = 0;
  // sort: stations on the sheet it built last; a band holds at most 10000.
  std::int16_t stations = 0;
  // band report: sum of `stations`; 32 bits, as twelve full bands pass 32767.
  std::int32_t total_stations = 0;
  // text2call: per band, in band table order.
  std::array<band_state, BAND_COUNT> bands{};

  // Sheet writer working storage, carried from one band to the next.
  // band report sets it to a blank before each band; put_station after each station.
  unsigned char previous_group = ' ';
  // put_station: stations since the last group heading; never reset between bands.
  std::int16_t column_count = 0;
  // put_station: stations written to all sheets so far; 16 bits, wraps.
  std::uint16_t stations_written = 0;
  // sort: the part of `stations_written` already given to finished sheets.
  std::uint16_t stations_counted = 0;
};

extern run_state g_run;
