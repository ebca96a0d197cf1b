#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cassert>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "run/run_state.h"

// A fresh run in a fresh directory that is the working directory while the test
// runs, so relative band-file names land in it.
struct fresh_dir : ::testing::Test {
  std::filesystem::path dir;
  std::filesystem::path old_cwd;

  void SetUp() override {
    g_run = run_state{};
    std::string pattern = (std::filesystem::temp_directory_path() / "tarvik-unit-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    old_cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir);
  }
  void TearDown() override {
    std::filesystem::current_path(old_cwd);
    std::filesystem::remove_all(dir);
  }

  static void write_file(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
  }
  static std::string read_file_bytes(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static bool exists(const std::string& name) { return std::filesystem::exists(name); }
};

struct fresh_run : ::testing::Test {
  void SetUp() override { g_run = run_state{}; }
};

// A zLog-type QSO line: call as the 4th token, the band right-aligned to end in
// column 61, the mode from column 64.
inline std::string zlog_line(const std::string& call, const std::string& mhz,
                             const std::string& mode = "CW") {
  std::string line = "12 20 0301 " + call + " 599100 599110M 110M";
  assert(line.size() <= 58 && "call too long for the fixed columns");
  line.resize(58, ' ');
  line += std::string(4 - mhz.size(), ' ') + mhz + "  " + mode + " 1";
  return line;
}

// A CCC-type QSO line: the band in metres ending in column 14, call as the 5th token.
inline std::string ccc_line(const std::string& call, const std::string& metres,
                            const std::string& mode = "CW") {
  std::string line = "1220 0301";
  line.resize(15 - metres.size(), ' ');
  return line + metres + " " + mode + " " + call + " 599 100";
}

inline const char* ZLOG_HEADER =
    "mon day time  callsign      sent         rcvd      multi   MHz  mode pts memo";
