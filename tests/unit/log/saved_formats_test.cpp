// The files zLog and CTESTWIN save, built here from their layouts: each QSO
// read from its record, the damaged and cut-short ones counted, and the file
// told by its name or its bytes, never a text log taken for one.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "base/band_file.h"
#include "format_reading.h"
#include "log/log_format.h"
#include "log/log_reader.h"
#include "log/qso_sink.h"
#include "sheet/sheet_dupes.h"
#include "unit_support.h"

namespace {

struct saved_qso {
  std::string call;
  unsigned mode;
  unsigned band;
};

std::string bytes_of(std::uint32_t value, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
  return out;
}

// A zLog record of `size` bytes: call length at 8 and the call from 9, mode
// index at 92, band index at 93, the rest zero.
std::string zlog_record(const saved_qso& q, std::size_t size) {
  std::string r(size, '\0');
  r[8] = static_cast<char>(q.call.size());
  r.replace(9, std::min<std::size_t>(q.call.size(), size - 9), q.call);
  r[92] = static_cast<char>(q.mode);
  r[93] = static_cast<char>(q.band);
  return r;
}

std::string zlo_file(const std::vector<saved_qso>& qsos) {
  std::string file(256, '\0');
  for (const saved_qso& q : qsos) file += zlog_record(q, 256);
  return file;
}

std::string zlox_file(const std::vector<saved_qso>& qsos, std::uint32_t count) {
  std::string file = "ZLOX" + bytes_of(count, 4);
  file.resize(384, '\0');
  for (const saved_qso& q : qsos) file += zlog_record(q, 384);
  return file;
}

// CTESTWIN: the count in two bytes, the signature, then records of 170 bytes:
// the call in 0-19 up to its NUL, mode index at 80, band index at 82.
std::string lg8_file(const std::vector<saved_qso>& qsos, std::uint32_t count) {
  std::string file = bytes_of(count, 2) + std::string("\xFF\xFF\x00\x00\x08\x00", 6) + "CQsoData";
  for (const saved_qso& q : qsos) {
    std::string r(170, '\0');
    r.replace(0, std::min<std::size_t>(q.call.size(), 20), q.call);
    r[80] = static_cast<char>(q.mode);
    r[82] = static_cast<char>(q.band);
    file += r;
  }
  return file;
}

struct saved_reading {
  const log_format* format = nullptr;
  std::vector<std::string> qsos;  // "<band row> <call> <mode>", sorted
  skipped_qsos skipped;
  bool failed = false;
};

saved_reading read_saved(const std::string& name, const std::string& bytes) {
  test_support::write_file(name, bytes);
  input_file log;
  EXPECT_TRUE(open_input(log, name));
  log_reader reader;
  EXPECT_TRUE(start_reading(reader, log));
  saved_reading got;
  got.format = recognise_saved_log(name, log);
  if (got.format == nullptr) return got;
  bands_read read;
  read_into_bands(*got.format, reader, true, read);
  got.skipped = read.skipped;
  got.failed = reader.failed;
  for (int b = 0; b < BAND_COUNT; ++b)
    for (const std::string& entry : held_entries(read.bands[static_cast<std::size_t>(b)]))
      got.qsos.push_back(std::to_string(b) + " " + entry);
  std::sort(got.qsos.begin(), got.qsos.end());
  return got;
}

struct saved_formats_test : in_fresh_dir {};

}  // namespace

TEST_F(saved_formats_test, names_its_duplicates_by_their_qso_numbers) {
  const std::string name = "LOG.ZLO";
  // Band index 2 is 7 MHz; the third record is damaged and still counts.
  test_support::write_file(name, zlo_file({{"JA1ABC", 0, 2},
                                           {"JA2BCD", 0, 2},
                                           {"JA1ABC", 0, 200},
                                           {"JA2BCD", 0, 2},
                                           {"JA1ABC", 0, 2}}));
  input_file log;
  ASSERT_TRUE(open_input(log, name));
  log_reader reader;
  ASSERT_TRUE(start_reading(reader, log));
  bands_read read;
  read_into_bands(ZLO_FORMAT, reader, false, read, true);
  EXPECT_EQ(dupes_through_sheets(read.bands, BAND_COUNT, read.places, ZLO_FORMAT.keyed_by,
                                 {name, false, true}),
            (std::vector<std::string>{"LOG.ZLO:#4: JA2BCD on 7MHz worked before at #2",
                                      "LOG.ZLO:#5: JA1ABC on 7MHz worked before at #1"}));
}

TEST_F(saved_formats_test, reads_each_zlog_record_with_its_band_and_mode) {
  const std::vector<saved_qso> qsos = {
      {"JA1ABC", 0, 2},     // CW on 7 MHz
      {"ja2bcd", 1, 4},     // SSB on 14 MHz, the call upper-cased
      {" JR3CCC ", 2, 10},  // FM on 144 MHz, the blanks around dropped
      {"JH4DDD", 5, 14},    // Other on 5600 MHz
      {"JA5EEE", 0, 3},     // 10 MHz: no sheet has it
      {"JA6FFF", 0, 15},    // 10 GHz
      {"", 0, 2},           // no call
  };
  const saved_reading got = read_saved("LOG.ZLO", zlo_file(qsos));
  EXPECT_EQ(got.format, &ZLO_FORMAT);
  // The entries as the band files hold them: a short call reversed, then its mode.
  EXPECT_EQ(got.qsos, (std::vector<std::string>{"11 DDD4HJ OTHER", "2 CBA1AJ CW", "3 DCB2AJ SSB",
                                                "7 CCC3RJ FM"}));
  EXPECT_EQ(got.skipped.unknown_band, 2);
  EXPECT_EQ(got.skipped.no_call, 1);
  EXPECT_EQ(got.skipped.cut_short, 0);
  EXPECT_EQ(got.skipped.damaged, 0);
}

TEST_F(saved_formats_test, counts_damaged_and_cut_short_records) {
  struct row {
    const char* what;
    std::string name, bytes;
    std::int32_t read, cut_short, damaged;
  };
  std::string long_call = zlo_file({{"JA1ABC", 0, 2}, {"JA2BCD", 0, 2}});
  long_call[256 + 8] = 13;  // one byte past the call's field
  std::string cut = zlo_file({{"JA1ABC", 0, 2}}) + std::string(100, '\0');
  const row rows[] = {
      {"a call length past its field", "A.ZLO", long_call, 1, 0, 1},
      {"a record cut short at the end", "B.ZLO", cut, 1, 1, 0},
      {"more counted than present", "C.ZLOX", zlox_file({{"JA1ABC", 0, 2}}, 3), 1, 2, 0},
      {"a count past the end of the file", "D.ZLOX", zlox_file({{"JA1ABC", 0, 2}}, 0xFFFFFFFF), 1,
       INT32_MAX, 0},
      {"a header cut short", "E.ZLOX", "ZLOX", 0, 0, 0},
      {"an LG8 mode past its table", "F.LG8", lg8_file({{"JA1ABC", 24, 2}, {"JA2BCD", 0, 2}}, 2), 1,
       0, 1},
      {"an LG8 count past its records", "G.LG8", lg8_file({{"JA1ABC", 0, 2}}, 2), 1, 1, 0},
  };
  for (const row& r : rows) {
    const saved_reading got = read_saved(r.name, r.bytes);
    ASSERT_NE(got.format, nullptr) << r.what;
    EXPECT_EQ(static_cast<std::int32_t>(got.qsos.size()), r.read) << r.what;
    EXPECT_EQ(got.skipped.cut_short, r.cut_short) << r.what;
    EXPECT_EQ(got.skipped.damaged, r.damaged) << r.what;
    EXPECT_FALSE(got.failed) << r.what;
  }
}

TEST_F(saved_formats_test, reads_the_newer_zlog_file_and_its_modes) {
  const std::vector<saved_qso> qsos = {{"JA1ABC", 6, 9}, {"JA2BCD", 5, 9}, {"JA3CDE", 9, 9}};
  const saved_reading got = read_saved("NEW.ZLOX", zlox_file(qsos, 3));
  EXPECT_EQ(got.format, &ZLOX_FORMAT);
  // FT8 and FT4 on 50 MHz; an index past the table is Other.
  EXPECT_EQ(got.qsos, (std::vector<std::string>{"6 CBA1AJ FT8", "6 DCB2AJ FT4", "6 EDC3AJ OTHER"}));
}

TEST_F(saved_formats_test, reads_ctestwin_records_to_the_calls_nul) {
  std::string file = lg8_file({{std::string("JA1ABC\0XYZ", 10), 17, 11},  // FT8 on 430 MHz
                               {"JA2BCD", 2, 0},                          // SSB on 1.9 MHz
                               {"JA3CDE", 0, 22}},                        // 136 kHz
                              3);
  // Bytes after the counted records are no QSOs.
  file += lg8_file({{"JA9ZZZ", 0, 2}}, 1).substr(16);
  const saved_reading got = read_saved("CW.LG8", file);
  EXPECT_EQ(got.format, &LG8_FORMAT);
  EXPECT_EQ(got.qsos, (std::vector<std::string>{"0 DCB2AJ SSB", "8 CBA1AJ FT8"}));
  EXPECT_EQ(got.skipped.unknown_band, 1);
}

TEST_F(saved_formats_test, tells_a_saved_file_by_its_name_or_its_bytes_only) {
  struct row {
    const char* what;
    std::string name, bytes;
    const log_format* format;
  };
  std::string band_past = zlo_file({{"JA1ABC", 0, 2}});
  band_past[256 + 93] = 16;
  std::string text_log = dos({ZLOG_HEADER, zlog_line("JA1ABC", "7")});
  text_log.resize(512, ' ');
  const row rows[] = {
      {"a zLog file under a text name", "A.TXT", zlo_file({{"JA1ABC", 0, 2}}), &ZLO_FORMAT},
      {"a newer zLog file under a text name", "B.TXT", zlox_file({}, 0), &ZLOX_FORMAT},
      {"a CTESTWIN file under a text name", "C.TXT", lg8_file({}, 0), &LG8_FORMAT},
      {"any bytes under the zLog name", "D.ZLO", "not a record", &ZLO_FORMAT},
      {"the names in lower case", "e.lg8", "", &LG8_FORMAT},
      {"any bytes under the newer zLog name", "I.zlox", "not a header", &ZLOX_FORMAT},
      // The name is looked at before the older file's shape.
      {"a zLog file under the CTESTWIN name", "J.LG8", zlo_file({{"JA1ABC", 0, 2}}), &LG8_FORMAT},
      {"a text log of whole records", "F.TXT", text_log, nullptr},
      {"a band index past zLog's", "G.TXT", band_past, nullptr},
      {"no whole record", "H.TXT", std::string(255, '\0'), nullptr},
  };
  for (const row& r : rows) EXPECT_EQ(read_saved(r.name, r.bytes).format, r.format) << r.what;
}
