#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/band_file.h"
#include "base/call_key.h"
#include "sheet/entry_order.h"
#include "sheet/record_order.h"

// The fewest stations a line of a sheet holds: a Num below it is refused, and
// the page never shows fewer columns.
inline constexpr std::int16_t LEAST_PER_LINE = 1;

struct sheet_layout {
  std::int16_t per_line;      // stations on a line, at least LEAST_PER_LINE
  std::int16_t column_width;  // of one station's field
  key_rule keyed_by;          // turns an entry's key back into its call
  bool by_mode;               // entries hold a mode behind their key
  bool utf8 = false;          // headings in UTF-8 rather than Shift_JIS
};

// What one sheet carries into the next, on purpose: the count of stations
// since the last group heading is never reset between bands, and it decides
// where the first station of a band breaks its line when that station opens
// no group of its own (an entry of an empty key with a mode).
struct sheet_carry {
  std::int16_t column_count = 0;
};

// Bytes grown without zero-filling, so that pages not yet used are never
// touched.
struct text_buffer {
  std::unique_ptr<char[]> bytes;
  std::size_t size = 0;
  // Makes it at least `at_least` bytes; what it held goes.
  void grow(std::size_t at_least);
};

// Storage that serves every band of a run.
struct sheet_workspace {
  std::vector<entry_record> spare;
  // For a band with an entry too long for a record.
  std::vector<spelt_entry> entries;
  std::vector<char> texts;
  text_buffer out;
};

// A station as its sheet lists it.
struct listed_station {
  unsigned char group;  // its key's first byte (0 for an empty entry): what heads its group
  // As the sheet spells it, and its mode, empty unless entries hold modes.
  // Left unspelt for a station of an entry too long for a record, which
  // spell_long_stations spells once the band's entries are no longer wanted:
  // a long call is then held once, never beside its entry.
  std::string call;
  std::string mode;
  bool spelt = true;
  // The record of the last of its entries in the sheet's order, which names
  // a long entry in the band: an entry is of this station exactly when it
  // sorts after the station before and not after this.
  entry_record last = {};
};

// What the walk over a band's stations gives beside the sheet's bytes, for
// the page and the duplicates; a plain run asks for none of it.
struct sheet_listing {
  bool with_entries = false;  // keep each station's last entry
  // Leave stations of entries too long for a record unspelt (with their last
  // entry kept), for spell_long_stations.
  bool long_unspelt = false;
  std::vector<listed_station> stations;
};

// Writes the band's dupe sheet into its empty file: every distinct station once (once
// per mode when entries hold modes), sorted, grouped under the full-width form
// of the key's first character. Gives the number of stations on it; ends the
// run on a band over the entry limit or a write error. With `listing`, every
// station on the sheet goes there too, in the sheet's order.
std::int16_t build_sheet(band_file& file, const sheet_layout& layout, sheet_carry& carry,
                         sheet_workspace& work, sheet_listing* listing = nullptr);

// The call and mode of a station, as the sheet spelt them or, for one left
// unspelt, from its entry in the band.
struct station_name {
  std::string call, mode;
};
station_name name_of(const band_file& file, const sheet_layout& layout, const listed_station& s);

// Spells every station of the band's listing that was left unspelt, each
// in turn, and gives up the band's long entries: their bytes go over to the
// calls and modes one station at a time, never held twice.
void spell_long_stations(band_file& file, const sheet_layout& layout,
                         std::vector<listed_station>& stations);
