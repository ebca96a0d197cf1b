#include "run/band_sheets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "log/format_reading.h"
#include "log/log_format.h"
#include "log/log_reader.h"
#include "support/page_text.h"
#include "unit_support.h"

namespace {

struct band_sheets : in_fresh_dir {};

// The sheets of a zLog log read into bands as the run reads it, each band
// with entries given its file as the run names it.
sheets_built sheets_of(const std::vector<std::string>& lines, bool page, bool dupes, report& out) {
  const std::string text = dos(lines);
  log_reader log;
  start_reading_text(log, std::vector<char>(text.begin(), text.end()));
  bands_read read;
  read_into_bands(ZLOG_FORMAT, log, false, read, true);
  const input_file none;
  for (int b = 0; b < ZLOG_FORMAT.band_count; ++b) {
    band_file& band = read.bands[static_cast<std::size_t>(b)];
    band.name = "LOG" + std::string(BANDS[b].extension);
    if (band.entry_count > 0) {
      EXPECT_TRUE(create_output(band.output, band.name, none));
    }
  }
  const sheets_wanted wanted{.layout = {8, 12, ZLOG_FORMAT.keyed_by, false},
                             .page = page,
                             .dupes = dupes,
                             .naming = {"LOG.TXT", false, false},
                             .places = &read.places};
  return build_sheets(band_set(read.bands, ZLOG_FORMAT.band_count), wanted, out);
}

const std::vector<std::string> LOG = {
    ZLOG_HEADER,
    zlog_line("QA1ABC", "14"),
    zlog_line("QB2XYZ", "14"),
    zlog_line("QA1ABC", "14"),  // line 4: worked before on 14 MHz
    zlog_line("QA1ABC", "7"),
};

}  // namespace

TEST_F(band_sheets, tell_each_band_on_its_line_and_count_every_station) {
  for (const bool asked : {false, true}) {
    report out;
    out.colour = false;
    const sheets_built sheets = sheets_of(LOG, asked, asked, out);
    EXPECT_EQ(sheets.total, 3) << asked;
    // One star for fewer than 50 stations.
    const std::string start =
        "[1.9MHz] : LOG.19D,      0  QSO\n"
        "[3.5MHz] : LOG.80D,      0  QSO\n"
        "[  7MHz] : LOG.40D,      1  QSO(s)*\n"
        "[ 14MHz] : LOG.20D,      2  QSO(s)*\n"
        "[ 21MHz] : LOG.15D,      0  QSO\n";
    EXPECT_EQ(out.text.substr(0, start.size()), start) << asked;
    EXPECT_EQ(std::count(out.text.begin(), out.text.end(), '\n'), ZLOG_FORMAT.band_count) << asked;
    EXPECT_EQ(out.notes, "") << asked;
  }
}

TEST_F(band_sheets, give_the_page_and_the_duplicates_only_when_asked) {
  report out;
  sheets_built sheets = sheets_of(LOG, false, false, out);
  EXPECT_TRUE(sheets.page_bands.empty());
  EXPECT_TRUE(sheets.dupes.found.empty());

  sheets = sheets_of(LOG, true, true, out);
  EXPECT_EQ(test_support::dupe_lines(sheets.dupes),
            std::vector<std::string>{"LOG.TXT:4: QA1ABC on 14MHz worked before at line 2"});
  // Every band, the empty ones too.
  ASSERT_EQ(sheets.page_bands.size(), static_cast<std::size_t>(ZLOG_FORMAT.band_count));
  const page_band& first = sheets.page_bands[0];
  EXPECT_EQ(first.label, "1.9MHz");
  EXPECT_EQ(first.file, "LOG.19D");
  EXPECT_EQ(first.stations, 0);
  EXPECT_TRUE(first.groups.empty());
  const page_band& fourteen = sheets.page_bands[3];
  EXPECT_EQ(fourteen.label, "14MHz");
  EXPECT_EQ(fourteen.stations, 2);
  // zLog keys a call from its suffix back: QA1ABC under C, QB2XYZ under Z.
  ASSERT_EQ(fourteen.groups.size(), 2U);
  EXPECT_EQ(fourteen.groups[0].heading, "\xEF\xBC\xA3");  // full-width C
  ASSERT_EQ(fourteen.groups[0].stations.size(), 1U);
  EXPECT_EQ(fourteen.groups[0].stations[0].call, "QA1ABC");
  EXPECT_EQ(fourteen.groups[1].heading, "\xEF\xBC\xBA");  // full-width Z
  ASSERT_EQ(fourteen.groups[1].stations.size(), 1U);
  EXPECT_EQ(fourteen.groups[1].stations[0].call, "QB2XYZ");
}

namespace {

// Calls of `size` bytes, told apart by their number up front.
std::string long_call(int number, std::size_t size) {
  std::string call = "Q";
  call.append(std::to_string(number)).append("A");
  call.resize(size, 'B');
  return call;
}

// The bytes of long calls and modes the run still holds once its sheets are
// built: the bands' long entries, the page's stations and the duplicates'
// names, each text counted where it is longer than a record.
std::size_t long_bytes_held(const std::array<band_file, BAND_COUNT>& bands,
                            const sheets_built& sheets) {
  const auto long_size = [](const std::string& text) {
    return text.size() > RECORD_TEXT ? text.size() : 0;
  };
  std::size_t bytes = 0;
  for (const band_file& band : bands)
    for (const std::string& entry : band.long_entries) bytes += long_size(entry);
  for (const page_band& band : sheets.page_bands)
    for (const page_group& group : band.groups)
      for (const page_station& s : group.stations) bytes += long_size(s.call) + long_size(s.mode);
  for (const station_name& name : sheets.dupes.names)
    bytes += long_size(name.call) + long_size(name.mode);
  return bytes;
}

}  // namespace

TEST_F(band_sheets, hold_each_long_call_once_whatever_is_asked) {
  // N calls of L bytes, each worked twice, on one band, as a reader hands
  // them in. Once the sheets are built every call is held once by what
  // still needs it: the page's stations, or else the duplicates' names; a
  // station worked again is named in both when both are asked for.
  constexpr int N = 40;
  constexpr std::size_t L = 2000;
  struct row {
    bool page, dupes;
    std::size_t held;
  };
  const row rows[] = {
      {false, true, N * L},
      {true, false, N * L},
      {true, true, 2 * N * L},
  };
  for (const row& r : rows) {
    std::array<band_file, BAND_COUNT> bands;
    qso_places places;
    band_file& band = bands[3];
    band.name = "LONG.20D";
    const input_file none;
    ASSERT_TRUE(create_output(band.output, band.name, none));
    for (int i = 0; i < 2 * N; ++i) {
      std::string key = long_call(i / 2, L);
      std::reverse(key.begin(), key.end());
      add_entry(band, key);
      places.note(3, i + 2);
    }
    report out;
    const sheets_wanted wanted{.layout = {8, 12, key_rule::reversed, false},
                               .page = r.page,
                               .dupes = r.dupes,
                               .naming = {"LONG.TXT", false, false},
                               .places = &places};
    const sheets_built sheets = build_sheets(band_set(bands, BAND_COUNT), wanted, out);
    EXPECT_EQ(sheets.total, N) << r.page << r.dupes;
    EXPECT_EQ(long_bytes_held(bands, sheets), r.held) << r.page << r.dupes;
    if (r.dupes) {
      const std::vector<std::string> lines = test_support::dupe_lines(sheets.dupes);
      ASSERT_EQ(lines.size(), static_cast<std::size_t>(N));
      EXPECT_EQ(lines[0], "LONG.TXT:3: " + long_call(0, L) + " on 14MHz worked before at line 2");
    }
  }
}
