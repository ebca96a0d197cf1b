#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "base/band_file.h"
#include "support/files.h"

// The entries a band holds, in the order handed in, each read from its held
// record as the sheet's walk and the duplicate list read it.
inline std::vector<std::string> held_entries(const band_file& band) {
  std::vector<std::string> entries;
  record_text scratch;
  for (const entry_record& r : band.records) entries.emplace_back(entry_text(band, r, scratch));
  return entries;
}

// A sorted list as a sort may meet it: as it stands, reversed, and shuffled
// four times.
inline std::vector<std::vector<std::string>> arrangements_of(const std::vector<std::string>& order,
                                                             std::mt19937& random) {
  std::vector<std::vector<std::string>> arrangements = {order, {order.rbegin(), order.rend()}};
  for (int i = 0; i < 4; ++i) {
    arrangements.push_back(order);
    std::shuffle(arrangements.back().begin(), arrangements.back().end(), random);
  }
  return arrangements;
}

// A fresh directory that is the working directory while the test runs, so
// relative file names land in it.
struct in_fresh_dir : ::testing::Test {
  test_support::temp_dir dir{"tarvik-unit"};
  test_support::working_dir inside{dir.path()};

  static void write_file(const std::string& name, const std::string& bytes) {
    test_support::write_file(name, bytes);
  }
  static std::string read_file(const std::string& name) { return test_support::read_file(name); }
  static bool exists(const std::string& name) {
    return std::filesystem::exists(std::filesystem::symlink_status(name));
  }
};

// DOS text of the lines, each ended by CR LF.
inline std::string dos(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text.append(l).append("\r\n");
  return text;
}

// A zLog-type QSO line: call as the 4th token, the band right-aligned to end in
// column 61, the mode from column 64.
inline std::string zlog_line(const std::string& call, const std::string& mhz,
                             const std::string& mode = "CW") {
  std::string line = "12 20 0301 ";
  line.append(call).append(" 599100 599110M 110M");
  line.resize(58, ' ');
  line.append(4 - mhz.size(), ' ').append(mhz).append("  ").append(mode).append(" 1");
  return line;
}

// A CCC-type QSO line: the band in metres ending in column 14, call as the 5th token.
inline std::string ccc_line(const std::string& call, const std::string& metres,
                            const std::string& mode = "CW") {
  std::string line = "1220 0301";
  line.resize(15 - metres.size(), ' ');
  line.append(metres).append(" ").append(mode).append(" ").append(call).append(" 599 100");
  return line;
}

inline const char* const ZLOG_HEADER =
    "mon day time  callsign      sent         rcvd      multi   MHz  mode pts memo";
