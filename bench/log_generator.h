// Seeded contest logs for benchmarks and property tests.
//
// The text returned by generate_log is the ground truth: generated_qsos gives the same QSOs
// already split by band, so a test can check what tarvik made of the log without parsing it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

enum class log_type { zlog, ccc };

struct log_spec {
  log_type type = log_type::zlog;
  int lines_per_band = 100;  // 0 .. max_lines_per_band; 0 gives a header-only log
  int bands = 12;            // 1 .. max_bands(type); the lowest bands are used first
  std::uint64_t seed = 1;
};

struct band_qso {
  std::string call;  // as written in the log, e.g. "QA1ABC" or "QA1ABC/3"
  char mode;         // first character of the mode field: 'C', 'S', 'F', 'A' or 'R'
};

inline constexpr int max_lines_per_band = 10000;

int max_bands(log_type type);

// Band as the log writes it: "1.9" ... "5600" for zLog (MHz), "160" ... "10" for CCC (metres).
// Index 0 is the lowest frequency.
std::string_view band_label(log_type type, int band_index);

// Whole log file: header line and QSO lines, every line ending in CR LF.
// Throws std::invalid_argument when a field of the shape is out of range.
std::string generate_log(const log_spec& shape);

// For each band index 0 .. shape.bands-1, the QSOs of that band in log order, repeats included.
std::vector<std::vector<band_qso>> generated_qsos(const log_spec& shape);

}  // namespace bench
