// A log read in parts on helpers must leave exactly what the run's own
// line-by-line reader leaves: the same band files, entries and counts. Logs
// only that reader takes must go to it.

#include "log/part_reading.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/failure.h"
#include "log/distribution.h"
#include "unit_support.h"

namespace {

struct outcome {
  std::vector<std::string> files;
  std::vector<std::vector<std::string>> entries;
  std::vector<std::int32_t> lines;
  std::int32_t routed = 0;
  std::int32_t unknown_band = 0;
  std::string failure;
};

// Distributes `text` as the log D/L.TXT, as a run does, with `helpers` beside it.
outcome distribute_with(const std::string& text, int helpers, bool by_mode) {
  std::filesystem::remove_all("D");
  std::filesystem::create_directory("D");
  test_support::write_file("D/L.TXT", text);
  input_file log;
  EXPECT_TRUE(open_log(log, "D/L", "D/L").opened);
  log_reader reader;
  EXPECT_TRUE(start_reading(reader, log));
  const log_format format = recognise_format(first_line_of(log_start(reader)), log_start(reader));
  std::array<band_file, BAND_COUNT> bands;
  std::string refused;
  create_band_files(bands, format.band_count, "D/L", log, refused);
  crew threads(helpers);
  outcome result;
  try {
    const distribution_counts counts =
        distribute(reader, format, by_mode, bands, format.band_count, threads);
    result.routed = counts.routed;
    result.unknown_band = counts.skipped.unknown_band;
  } catch (const run_failure& f) {
    result.failure = f.message;
  }
  for (int b = 0; b < format.band_count; ++b) {
    const band_file& band = bands[static_cast<std::size_t>(b)];
    result.files.push_back(
        std::filesystem::exists(band.staged) ? test_support::read_file(band.staged) : "(none)");
    result.entries.push_back(entries_of(band));
    result.lines.push_back(band.lines);
  }
  return result;
}

// Whether the parts take the log at all.
bool taken_in_parts(const std::string& text, bool by_mode) {
  test_support::write_file("P.TXT", text);
  input_file log;
  EXPECT_TRUE(open_input(log, "P.TXT"));
  log_reader reader;
  EXPECT_TRUE(start_reading(reader, log));
  const log_format format = recognise_format(first_line_of(log_start(reader)), log_start(reader));
  std::array<band_file, BAND_COUNT> bands;
  crew threads(2);
  skipped_qsos skipped;
  return read_in_parts(log, format, by_mode, bands, format.band_count, threads, skipped);
}

constexpr std::size_t PART = LOG_PART;

// A zLog-type log of `rounds` QSOs on each of `mhz`; calls of every shape a
// key is made of: short, with a portable area, longer than eight bytes.
std::vector<std::string> zlog_rounds(int rounds, const std::vector<std::string>& mhz) {
  std::vector<std::string> lines{ZLOG_HEADER};
  for (int i = 0; i < rounds; ++i)
    for (std::size_t m = 0; m < mhz.size(); ++m) {
      std::string call = "QA";
      call.append(std::to_string(i % 5000));
      if (i % 7 == 3) call.append("/").append(std::to_string(m));
      if (i % 11 == 5) call = std::string("QB9").append(std::to_string(i)).append("XYZ");
      lines.push_back(zlog_line(call, mhz[m], i % 13 == 0 ? "SSB" : "CW"));
    }
  return lines;
}

// Lines joined with CR LF, a blank line put in before the part boundaries so
// that, in turn, a line starts right at one, one byte after it (the boundary
// is a line feed), two bytes after it (a CR LF stands on it) and one byte
// before it.
std::string across_boundaries(const std::vector<std::string>& lines) {
  std::string text;
  const int offsets[] = {0, 1, 2, -1};
  std::size_t boundary = PART;
  int turn = 0;
  for (const std::string& line : lines) {
    const auto target =
        static_cast<std::size_t>(static_cast<long long>(boundary) + offsets[turn % 4]);
    if (text.size() + line.size() + 2 + 80 > target && text.size() + 2 <= target) {
      text.append(target - text.size() - 2, ' ').append("\r\n");
      boundary += PART;
      ++turn;
    }
    text.append(line).append("\r\n");
  }
  return text;
}

std::string lf_only(std::string text) {
  std::string out;
  for (const char c : text)
    if (c != '\r') out.push_back(c);
  return out;
}

struct part_case {
  const char* name;
  std::string text;
  bool by_mode;
  bool in_parts;  // whether the parts take it, or the run's own reader
};

std::vector<part_case> part_cases() {
  const std::vector<std::string> three = zlog_rounds(7000, {"1.9", "7", "430"});
  std::vector<part_case> cases;
  cases.push_back({"zlog_writes_within_parts", dos(three), true, true});
  cases.push_back({"zlog_without_modes", dos(three), false, true});
  cases.push_back({"lines_on_part_boundaries", across_boundaries(three), true, true});
  std::string no_final = lf_only(dos(three));
  no_final.pop_back();
  cases.push_back({"lf_only_and_no_final_line_feed", no_final, true, true});
  std::vector<std::string> ccc{"C"};
  for (int i = 0; i < 20000; ++i)
    ccc.push_back(ccc_line("QC" + std::to_string(i % 3000), i % 3 == 0   ? "40"
                                                            : i % 3 == 1 ? "15"
                                                                         : "80"));
  cases.push_back({"ccc", dos(ccc), false, true});
  std::vector<std::string> skipped = three;
  for (std::size_t i = 100; i < skipped.size(); i += 500) skipped[i] = i % 1000 == 100 ? "" : "x";
  cases.push_back({"blank_and_unknown_lines", dos(skipped), true, true});
  cases.push_back({"header_only", "no line feed at all", true, true});

  const std::string clean = dos(three);
  std::string lone_cr = clean;
  lone_cr[clean.size() / 2] = '\r';
  cases.push_back({"cr_inside_a_line", lone_cr, true, false});
  std::string ctrl_z = clean;
  ctrl_z[clean.size() / 3] = '\x1a';
  cases.push_back({"ctrl_z_ends_the_text", ctrl_z, true, false});
  std::vector<std::string> long_call = three;
  long_call[9000] = zlog_line("QA1ABCDEFGHIJKLMNOP", "7");
  cases.push_back({"entry_too_long_for_a_record", dos(long_call), true, false});
  std::vector<std::string> long_line = three;
  long_line[12000] = std::string(100000, 'x');
  cases.push_back({"line_longer_than_a_part_reaches", dos(long_line), true, false});
  const std::vector<std::string> over = zlog_rounds(10001, {"14"});
  cases.push_back({"band_over_max_line", dos(over), true, false});
  return cases;
}

struct part_reading_test : in_fresh_dir {};

}  // namespace

TEST_F(part_reading_test, leaves_what_the_line_by_line_reader_leaves) {
  for (const part_case& c : part_cases()) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(taken_in_parts(c.text, c.by_mode), c.in_parts);
    const outcome alone = distribute_with(c.text, 0, c.by_mode);
    const outcome parts = distribute_with(c.text, 3, c.by_mode);
    EXPECT_EQ(parts.failure, alone.failure);
    EXPECT_EQ(parts.routed, alone.routed);
    EXPECT_EQ(parts.unknown_band, alone.unknown_band);
    EXPECT_EQ(parts.lines, alone.lines);
    EXPECT_TRUE(parts.entries == alone.entries);
    ASSERT_EQ(parts.files.size(), alone.files.size());
    for (std::size_t b = 0; b < parts.files.size(); ++b)
      EXPECT_TRUE(parts.files[b] == alone.files[b]) << "band " << b;
  }
}

TEST_F(part_reading_test, the_cases_reach_what_they_are_meant_to) {
  // The logs above must show their point to the line-by-line reader too.
  const std::vector<part_case> cases = part_cases();
  const outcome boundaries = distribute_with(cases[2].text, 0, true);
  EXPECT_EQ(boundaries.routed, 21000);
  EXPECT_EQ(boundaries.lines[0], 7000);
  // Each band file takes more than one write.
  EXPECT_GT(boundaries.files[0].size(), PART);
  const outcome over = distribute_with(cases.back().text, 0, true);
  EXPECT_EQ(over.lines[3], 10001);
  const outcome skipped = distribute_with(cases[5].text, 0, true);
  EXPECT_GT(skipped.unknown_band, 0);
  EXPECT_LT(skipped.routed, 21000);
}

TEST(part_helpers_for, as_many_as_the_log_pays_for_within_the_threads_allowed) {
  struct row {
    std::uint64_t size;
    int threads;
    int helpers;
  };
  const row rows[] = {
      {8 * PART - 1, 16, 0},  // under eight parts a thread costs more than it saves
      {8 * PART, 16, 1},     {24 * PART, 16, 3},  {1000 * PART, 16, 5},  // never more than five
      {1000 * PART, 3, 2},  // the run's own thread is one of those allowed
      {1000 * PART, 1, 0},   {1000 * PART, 0, 0},
  };
  for (const row& r : rows)
    EXPECT_EQ(part_helpers_for(r.size, r.threads), r.helpers) << r.size << ", " << r.threads;
}
