#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "base/band_file.h"
#include "base/call_key.h"
#include "sheet/entry_order.h"
#include "sheet/record_order.h"

struct sheet_layout {
  std::int16_t per_line;      // stations on a line, at least 1
  std::int16_t column_width;  // of one station's field
  key_rule key;               // turns an entry's key back into its call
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
  // Makes it at least `at_least` bytes, keeping the first `keep`.
  void grow(std::size_t at_least, std::size_t keep);
};

// Storage that serves every band of a run.
struct sheet_workspace {
  std::vector<entry_record> spare;
  // For a band with an entry too long for a record.
  std::vector<std::string_view> entries;
  std::vector<char> texts;
  text_buffer out;
};

// Rewrites the band's file as its dupe sheet: every distinct station once (once
// per mode when entries hold modes), sorted, grouped under the full-width form
// of the key's first character. Gives the number of stations on it; ends the
// run on a band over the entry limit or a write error.
std::int16_t build_sheet(band_file& band, const sheet_layout& layout, sheet_carry& carry,
                         sheet_workspace& work);

// A band's sheet put together in memory ahead of its turn, by the same rules
// as build_sheet, from a carry of 0.
struct prepared_sheet {
  text_buffer text;  // the sheet in its first `size` bytes
  std::size_t size = 0;
  std::int16_t stations = 0;
  // Whether the first station opened a group: only then is the sheet the
  // same whatever carry it gets.
  bool opened_first = false;
  std::int16_t column_count = 0;  // the carry it leaves
};

// Whether prepare_sheet takes the band: it has entries, not too many, and
// every one fits a record.
bool can_prepare_sheet(const band_file& band);

// Puts the band's sheet together in `sheet`; it orders the band's records.
// Touches nothing but the band's records and the sheet, so that bands are
// prepared side by side; throws std::bad_alloc when memory runs out.
void prepare_sheet(band_file& band, const sheet_layout& layout, prepared_sheet& sheet);

// Writes a prepared sheet over its band file, for one that opened its first
// group, as build_sheet would have written it; ends the run on a write error.
std::int16_t write_prepared_sheet(band_file& band, const prepared_sheet& sheet, sheet_carry& carry);
