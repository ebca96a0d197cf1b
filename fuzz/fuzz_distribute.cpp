// A log of arbitrary bytes through text2call: whatever it holds, the band files
// must be exactly the QSO lines it routed, as DOS text lines, and nothing else
// may be left in the directory.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "distribute/band_table.h"
#include "distribute/text2call.h"
#include "fuzz_support.h"
#include "run/failure.h"
#include "run/run_state.h"

namespace {

const std::string BASE = "BASE";
const std::string LOG_NAME = BASE + ".TXT";

// The first byte steers the run: random bytes would almost never make a
// CCC-type log, and the mode option changes every zLog-type record.
struct options {
  int forcing = 0;  // 0: as it is, 1: a CCC-type log, 2: a zLog-type log
  bool mode = false;
};

options read_options(std::uint8_t selector) { return {selector % 3, (selector / 3) % 2 == 1}; }

void force_log_type(std::string& log, int forcing) {
  if (forcing == 1) {
    if (log.empty())
      log = "C";
    else
      log[0] = 'C';
  } else if (forcing == 2 && !log.empty() && (log[0] == 'C' || log[0] == '\r')) {
    // A CR is dropped on reading, so a 'C' behind it would still open the line.
    log[0] = 'c';
  }
}

log_kind expected_log_type(std::string_view text) {
  return !text.empty() && text.front() == 'C' ? log_kind::ccc : log_kind::zlog;
}

// A call key is one token, so only the mode the option appends may bring a
// blank into a record, and then as the second last byte.
bool record_fits(std::string_view record, bool with_mode) {
  const std::size_t blank = record.find(' ');
  if (blank == std::string_view::npos) return true;
  return with_mode && blank + 2 == record.size();
}

void check_band_file(const band_state& band, bool with_mode) {
  std::string bytes;
  require(read_bytes(band.file_name, bytes), "a band with lines has its band file");
  require(only_cr_lf_line_ends(bytes), "band file lines end in CR LF alone");
  require(bytes.size() >= 2 && bytes.compare(bytes.size() - 2, 2, "\r\n") == 0,
          "the last band file line ends in CR LF");
  std::size_t lines = 0;
  for (std::size_t at = 0; at < bytes.size(); ++lines) {
    const std::size_t end = bytes.find("\r\n", at);
    require(record_fits(std::string_view(bytes).substr(at, end - at), with_mode),
            "a record is a call key with at most the mode behind it");
    at = end + 2;
  }
  require(lines == static_cast<std::size_t>(band.lines_written),
          "a band file holds lines_written lines");
}

void check_run(std::string_view text) {
  require(g_run.log_type == expected_log_type(text), "the first line decides the log type");
  const int bands = band_count_for(g_run.log_type);
  const bool with_mode = g_run.log_type == log_kind::zlog && g_run.mode_option;

  std::size_t routed = 0;
  std::size_t band_files = 0;
  for (int b = 0; b < BAND_COUNT; ++b) {
    const band_state& band = g_run.bands[b];
    if (b >= bands) {
      require(band.lines_written == 0, "a CCC-type log routes nothing to zLog-only bands");
      continue;
    }
    require(band.file_name == BASE + std::string(BANDS[b].extension),
            "band files are named base plus extension");
    routed += static_cast<std::size_t>(band.lines_written);
    if (band.lines_written > 0) {
      check_band_file(band, with_mode);
      ++band_files;
    }
  }
  // The first line only tells the log type; it is never a QSO.
  const std::size_t lines = line_count(text);
  require(routed <= (lines > 0 ? lines - 1 : 0), "no more records than QSO lines");

  const auto entries = directory_entries();
  require(entries.size() == band_files + 1, "the log and the kept band files are all there is");
  for (const std::string& name : entries) {
    if (name == LOG_NAME) continue;
    const bool kept = std::any_of(
        g_run.bands.begin(), g_run.bands.begin() + bands,
        [&](const band_state& band) { return band.lines_written > 0 && band.file_name == name; });
    require(kept, "every file besides the log is a band file with lines");
  }
}

void remove_band_files() {
  for (const band_row& row : BANDS) std::remove((BASE + std::string(row.extension)).c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const options opts = read_options(size > 0 ? data[0] : 0);
  std::string log(reinterpret_cast<const char*>(data) + (size > 0 ? 1 : 0),
                  size > 0 ? size - 1 : 0);
  force_log_type(log, opts.forcing);

  enter_scratch_dir();
  write_bytes(LOG_NAME, log);
  g_run = run_state{};
  g_run.mode_option = opts.mode;
  bool failed = false;
  try {
    text2call(BASE, BASE);
  } catch (const run_failure&) {
    // The program's own way out with a message: not a finding, and it leaves
    // no state worth checking.
    failed = true;
  }
  if (!failed) check_run(as_read(log));
  remove_band_files();
  leave_scratch_dir();
  return 0;
}
