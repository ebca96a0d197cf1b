// A band of arbitrary entries, held as the distribution holds it (its entries in
// memory and written to a real band file), through build_sheet with an
// arbitrary layout: the band file must become the sheet and nothing of the
// band file may stay behind it; the sheet is framed by its centred header and
// its footer with the station count, has CR LF line ends only, and is byte for
// byte what the plain model makes of the entries. So is the same sheet put
// together in memory ahead of its turn, where its first station opens a group.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "base/band_file.h"
#include "base/failure.h"
#include "fuzz_support.h"
#include "log/qso_sink.h"
#include "sheet/sheet_builder.h"
#include "sheet_model.h"

namespace {

const std::string BAND_FILE = "B.19D";
const std::string LOG_NAME = "B.TXT";

// The first two bytes choose the layout (headings in Shift_JIS or UTF-8 among
// it) and the carry from an earlier band.
struct choice {
  sheet_layout layout;
  std::int16_t column_count;
  bool listed;  // the walk lists its stations, as for the page and the duplicates
};

choice read_choice(std::uint8_t shape, std::uint8_t flags) {
  choice c{};
  // Mostly the layouts of real runs, now and then extreme ones: a 16-bit line
  // width that wraps, a negative field width.
  const bool extreme = (flags & 0x80) != 0;
  c.layout.per_line = static_cast<std::int16_t>(extreme ? 1 + (shape << 7) : 1 + shape % 20);
  c.layout.column_width = static_cast<std::int16_t>(extreme ? static_cast<std::int8_t>(shape)
                                                            : ((flags & 1) != 0 ? 11 : 9));
  c.layout.keyed_by = (flags & 2) != 0 ? key_rule::reversed : key_rule::portable_suffix;
  c.layout.by_mode = (flags & 4) != 0;
  c.layout.utf8 = (flags & 16) != 0;
  c.column_count = static_cast<std::int16_t>((flags & 8) != 0 ? shape : 0);
  c.listed = (flags & 0x20) != 0;
  return c;
}

// The entries: lines of the rest, without CRs (no call or mode holds one).
std::vector<std::string> read_entries(std::string_view bytes) {
  std::vector<std::string> entries;
  std::string entry;
  for (const char c : bytes) {
    if (c == '\n') {
      entries.push_back(entry);
      entry.clear();
    } else if (c != '\r') {
      entry.push_back(c);
    }
  }
  if (!entry.empty()) entries.push_back(entry);
  return entries;
}

// As the distribution leaves a band: the entries held, its file empty.
void fill_band(band_file& band, const std::vector<std::string>& entries) {
  for (const std::string& e : entries) add_entry(band, e);
}

// The walk lists the model's stations, each by its last entry, and every
// entry falls among those last entries at a station of its own key and mode.
void check_listing(const band_file& band, const sheet_listing& listing,
                   const std::vector<std::string>& entries, const sheet_layout& layout) {
  const std::vector<std::string> stations = model_stations(entries);
  require(listing.stations.size() == stations.size(), "the walk lists every station once");
  record_text scratch;
  const auto last = [&](const listed_station& s) {
    return std::string(entry_text(band, s.last, scratch));
  };
  for (std::size_t i = 0; i < stations.size(); ++i) {
    const listed_station& s = listing.stations[i];
    require(last(s) == stations[i], "a station is listed by the last entry of its run");
    require(s.group == (stations[i].empty() ? 0 : static_cast<unsigned char>(stations[i][0])),
            "a station's group is its entry's first byte");
    require(s.mode == (layout.by_mode ? model_token(stations[i], 2) : std::string()),
            "a station's mode is its entry's second token when modes count");
  }
  for (const std::string& e : entries) {
    const auto at = std::lower_bound(
        listing.stations.begin(), listing.stations.end(), e,
        [&](const listed_station& s, const std::string& entry) { return last(s) < entry; });
    require(at != listing.stations.end() && model_token(last(*at), 1) == model_token(e, 1) &&
                model_token(last(*at), 2) == model_token(e, 2),
            "an entry falls at its own station among the last entries");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return -1;
  const choice c = read_choice(data[0], data[1]);
  const std::vector<std::string> entries =
      read_entries(std::string_view(reinterpret_cast<const char*>(data) + 2, size - 2));

  enter_scratch_dir();
  write_bytes(LOG_NAME, "");
  std::string band_bytes;
  {
    input_file log;
    require(open_input(log, LOG_NAME), "fuzz: open the log");
    band_file band;
    band.name = BAND_FILE;
    require(create_output(band.output, band.name, log), "fuzz: create the band file");
    fill_band(band, entries);
    require(read_bytes(BAND_FILE, band_bytes), "fuzz: read the band file");

    sheet_carry carry{c.column_count};
    sheet_workspace work;
    std::int16_t model_count = c.column_count;
    const std::string expected = model_sheet(BAND_FILE, entries, c.layout, model_count);
    try {
      sheet_listing listing;
      listing.with_entries = true;
      const std::int16_t stations =
          build_sheet(band, c.layout, carry, work, c.listed ? &listing : nullptr);
      require(entries.size() <= MAX_ENTRIES, "a band over MAX_ENTRIES gets no sheet");
      std::string sheet;
      require(read_bytes(BAND_FILE, sheet), "the sheet stands under the band file's name");
      require(only_cr_lf_line_ends(sheet), "every sheet line ends in CR LF");
      require(static_cast<std::size_t>(stations) <= entries.size(),
              "no more stations than entries");
      require(entries.empty() == (stations == 0), "entries give at least one station");
      const auto count = static_cast<std::size_t>(model_stations(entries).size());
      require(static_cast<std::size_t>(stations) == count,
              "one station per run of neighbours equal in key and mode");
      char footer[64];
      std::snprintf(footer, sizeof footer, ">>>>>>      Stations  = %5d      <<<<<<\r\n", stations);
      require(sheet.size() >= std::string_view(footer).size() &&
                  sheet.compare(sheet.size() - std::string_view(footer).size(), std::string::npos,
                                footer) == 0,
              "the sheet ends with the footer of its count, nothing of the band file behind");
      if (sheet != expected) {
        std::size_t at = 0;
        while (at < sheet.size() && at < expected.size() && sheet[at] == expected[at]) ++at;
        std::fprintf(stderr, "sheet differs from the model at byte %zu of %zu (model %zu)\n", at,
                     sheet.size(), expected.size());
      }
      require(sheet == expected, "the sheet is the model's, header to footer");
      require(carry.column_count == model_count, "the carry leaves the sheet as the model's");
      if (c.listed) check_listing(band, listing, entries, c.layout);
    } catch (const run_failure& f) {
      require(entries.size() > MAX_ENTRIES && f.message == "read_file: Over MAX_LINE\n",
              "a sheet fails only for a band over MAX_ENTRIES, and says so");
      std::string kept;
      require(read_bytes(BAND_FILE, kept) && kept == band_bytes,
              "a band over MAX_ENTRIES keeps its band file as it was");
    }
  }
  std::remove(BAND_FILE.c_str());
  std::remove(LOG_NAME.c_str());
  leave_scratch_dir();
  return 0;
}
