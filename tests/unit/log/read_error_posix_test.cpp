// A log whose reading fails part of the way: the descriptor is swapped for
// one of a directory after the first block, so the next read gives an error
// as a failing disk would.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "base/failure.h"
#include "log/distribution.h"
#include "log/log_lookup.h"
#include "run/notes.h"
#include "unit_support.h"

using read_error_test = in_fresh_dir;

TEST_F(read_error_test, ends_the_distribution_with_a_read_error) {
  std::vector<std::string> qsos{ZLOG_HEADER};
  // Far more than the first block.
  for (int i = 0; i < 9000; ++i) qsos.push_back(zlog_line("QA" + std::to_string(i), "7"));
  std::vector<std::string> summary{"<SUMMARYSHEET>", "<LOGSHEET TYPE=ZLOG>"};
  summary.insert(summary.end(), qsos.begin(), qsos.end());
  summary.insert(summary.end(), {"</LOGSHEET>", "</SUMMARYSHEET>"});
  // The log a summary sheet holds ends with the sheet's own read error.
  for (const std::vector<std::string>& lines : {qsos, summary}) {
    write_file("R.TXT", dos(lines));
    std::filesystem::create_directory("D");
    input_file log;
    ASSERT_TRUE(open_log(log, "R", "R").opened);
    log_reader reader;
    ASSERT_TRUE(start_reading(reader, log));
    const int dir = ::open("D", O_RDONLY | O_DIRECTORY);
    ASSERT_GE(dir, 0);
    ASSERT_EQ(::dup2(dir, static_cast<int>(log.handle)), static_cast<int>(log.handle));
    ::close(dir);
    log_reader inner;
    const recognised_log recognised = recognise_text_log(reader, inner);
    // A summary sheet is read on while its kind is told: there the read fails
    // already, and its reason is to be taken now, as the run takes it.
    const std::string read_early = reader.failed ? last_file_error() : "";
    ASSERT_EQ(&recognised.format, &ZLOG_FORMAT) << lines[0];
    std::array<band_file, BAND_COUNT> bands;
    std::string refused;
    create_band_files(bands, "R", log, refused);
    try {
      distribute(recognised.qsos, ZLOG_FORMAT, false, bands);
      ADD_FAILURE() << "no failure: " << lines[0];
    } catch (const run_failure& f) {
      EXPECT_EQ(f.message, "text2call: Read Error\n") << lines[0];
      // Else the system's reason outlasts the failure's way up, for the run's note.
      EXPECT_EQ(read_error_note("R.TXT", read_early.empty() ? last_file_error() : read_early),
                "tarvik: cannot read the log R.TXT: Is a directory\n")
          << lines[0];
    }
    // What was read before the error was taken, and nothing after it.
    EXPECT_GT(bands[2].entry_count, 0) << lines[0];
    EXPECT_LT(bands[2].entry_count, 9000) << lines[0];
  }
}
