#include "log/distribution.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/failure.h"
#include "base/shift_jis.h"
#include "base/staging.h"
#include "log/log_lookup.h"
#include "unit_support.h"

namespace {

using distribution_test = in_fresh_dir;

struct distributed {
  std::array<band_file, BAND_COUNT> bands;
  log_format format{};
};

// Opens, recognises and distributes the log BASE.TXT as a run does.
distribution_counts distribute_log(distributed& d, const std::string& base, bool by_mode = false) {
  input_file log;
  if (!open_log(log, base, base).opened) fail(operation::DISTRIBUTE, "Open Error");
  log_reader reader;
  if (!start_reading(reader, log)) fail(operation::DISTRIBUTE, "Open Error");
  log_reader inner;
  const recognised_log recognised = recognise_text_log(reader, inner);
  d.format = recognised.format;
  std::string refused;
  create_band_files({d.bands, d.format.band_count}, base, log, refused);
  return distribute(recognised.qsos, d.format, by_mode, {d.bands, d.format.band_count});
}

std::string failure_of(const std::string& base) {
  distributed d;
  try {
    distribute_log(d, base);
  } catch (const run_failure& f) {
    return f.message;
  }
  return "no failure";
}

}  // namespace

TEST_F(distribution_test, says_whether_an_entry_holds_a_control_byte) {
  // What decides whether the bands are looked at for binary bytes at all: a
  // call keyed in a word, one by the general rule (two slashes, longer than
  // eight bytes; what a second slash drops is no part of the entry), and a
  // mode, which only counts when modes are counted apart.
  const struct {
    std::string call, mode;
    bool by_mode, control;
  } rows[] = {
      {"QA1ABC", "CW", true, false},
      {"QA1ABC/3", "CW", true, false},
      {"QA1ABCDEF/3", "CW", true, false},
      {std::string("Q\0A", 3), "CW", false, true},
      {"Q\x01"
       "A/3",
       "CW", false, true},
      {"QA1ABC/3\x7F/P", "CW", false, true},
      {"QA1ABC/3/\x7F", "CW", false, false},
      {"QA1ABCDEFG\tH", "CW", false, true},
      {"QA1ABC", "C\x1B", true, true},
      {"QA1ABC", "C\x1B", false, false},
      {"QA1ABC", "CW\x7F", true, true},
  };
  for (const auto& row : rows) {
    write_file("C.TXT", dos({ZLOG_HEADER, zlog_line(row.call, "14", row.mode)}));
    distributed d;
    const distribution_counts counts = distribute_log(d, "C", row.by_mode);
    EXPECT_EQ(counts.routed, 1) << row.call;
    EXPECT_EQ(counts.control_bytes, row.control) << row.call << " " << row.mode;
  }
}

TEST_F(distribution_test, writes_keys_by_band_and_removes_empty_band_files) {
  write_file("T.TXT", dos({ZLOG_HEADER, zlog_line("QA1ABC", "14"), zlog_line("QA1ABC", "14"),
                           zlog_line("QB2XYZ/3", "14"), zlog_line("QC3DEF", "1200"),
                           zlog_line("QD4GHI", "13")}));
  distributed d;
  distribute_log(d, "T");
  EXPECT_EQ(d.format.recognition, ZLOG_FORMAT.recognition);
  // Made under the run's own names until the run puts them in place, empty:
  // the entries are held for the sheets, never written.
  EXPECT_EQ(d.bands[3].staged, staged_name("T.20D"));
  EXPECT_EQ(held_entries(d.bands[3]), (std::vector<std::string>{"CBA1AQ", "CBA1AQ", "ZYX2BQ/3"}));
  EXPECT_EQ(held_entries(d.bands[9]), std::vector<std::string>{"FED3CQ"});
  EXPECT_EQ(read_file(d.bands[3].staged), "");
  EXPECT_EQ(read_file(d.bands[9].staged), "");
  EXPECT_FALSE(exists("T.20D"));
  EXPECT_EQ(d.bands[3].entry_count, 3);
  for (int b : {0, 1, 2, 4, 5, 6, 7, 8, 10, 11}) {
    EXPECT_FALSE(exists(d.bands[b].staged)) << d.bands[b].staged;
    EXPECT_EQ(d.bands[b].entry_count, 0);
  }
  EXPECT_EQ(d.bands[11].name, "T.56D");
}

TEST_F(distribution_test, leaves_the_files_of_a_run_before_as_they_are) {
  write_file("C.19D", "old sheet\r\n");
  write_file("C.80D", "old sheet\r\n");
  write_file("C.TXT", dos({"C", ccc_line("QA1ABC", "160")}));
  distributed d;
  distribute_log(d, "C");
  // Only once the whole run is done do they go, or give way to the new sheets.
  EXPECT_EQ(read_file("C.19D"), "old sheet\r\n");
  EXPECT_EQ(read_file("C.80D"), "old sheet\r\n");
  EXPECT_EQ(held_entries(d.bands[0]), std::vector<std::string>{"CBA1AQ"});
}

TEST_F(distribution_test, fails_without_a_readable_log) {
  EXPECT_EQ(failure_of("MISSING"), "text2call: Open Error\n");
  std::filesystem::create_directory("DIR.TXT");
  EXPECT_EQ(failure_of("DIR"), "text2call: Open Error\n");
  EXPECT_FALSE(exists("DIR.19D"));
}

TEST_F(distribution_test, fails_when_a_band_file_cannot_be_created) {
  write_file("B.TXT", dos({ZLOG_HEADER, zlog_line("QA1ABC", "7")}));
  std::filesystem::create_directory("B.40D");
  EXPECT_EQ(failure_of("B"), "text2call: Open Error\n\n");
  // Files before the failing one are staged, empty, for the run to take away;
  // later ones are never made, and no name of a band file is touched.
  EXPECT_EQ(read_file(staged_name("B.19D")), "");
  EXPECT_EQ(read_file(staged_name("B.80D")), "");
  EXPECT_FALSE(exists(staged_name("B.40D")));
  EXPECT_FALSE(exists(staged_name("B.20D")));
  for (const char* name : {"B.19D", "B.80D", "B.20D"}) EXPECT_FALSE(exists(name)) << name;
}

TEST_F(distribution_test, keeps_no_entries_of_a_band_over_the_limit) {
  std::vector<std::string> lines{ZLOG_HEADER};
  for (int i = 0; i < 12000; ++i) lines.push_back(zlog_line("QA" + std::to_string(i), "7"));
  write_file("M.TXT", dos(lines));
  distributed d;
  distribute_log(d, "M");
  // Every line is counted, but what is not needed for a sheet that cannot be
  // built is not held.
  EXPECT_EQ(d.bands[2].entry_count, 12000);
  EXPECT_LT(held_entries(d.bands[2]).size(), 12000u);
  EXPECT_EQ(read_file(d.bands[2].staged), "");
}
