// Reads logs of 2 to 16 parts on 1 to 5 helpers over and over, as a run
// would, to catch a hand-off between the threads that is ever lost: the
// reading then never ends. A watchdog fails the test when no round ends for
// a while, so that such a fault is a red test and never a hung CI.
//
// TARVIK_STRESS_SECONDS sets the time budget (default 20), after which the
// test ends with the rounds it made.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "log/log_format.h"
#include "log/log_reader.h"
#include "log/part_reading.h"
#include "unit_support.h"

namespace {

using clock_type = std::chrono::steady_clock;

// Ends the process when `beat` is not called for `patience`.
class watchdog {
 public:
  explicit watchdog(std::chrono::seconds patience)
      : patience_(patience), thread_([this] { watch(); }) {}
  ~watchdog() {
    {
      const std::lock_guard<std::mutex> hold(lock_);
      done_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }
  void beat(const std::string& doing) {
    const std::lock_guard<std::mutex> hold(lock_);
    ++beats_;
    doing_ = doing;
  }

 private:
  void watch() {
    std::unique_lock<std::mutex> hold(lock_);
    for (;;) {
      const unsigned long long seen = beats_;
      if (changed_.wait_for(hold, patience_, [&] { return done_ || beats_ != seen; })) {
        if (done_) return;
        continue;
      }
      std::fprintf(stderr, "watchdog: no round ended for %lld s; the last began: %s\n",
                   static_cast<long long>(patience_.count()), doing_.c_str());
      std::fflush(stderr);
      std::_Exit(1);
    }
  }

  const std::chrono::seconds patience_;
  std::mutex lock_;
  std::condition_variable changed_;
  unsigned long long beats_ = 0;
  std::string doing_ = "nothing yet";
  bool done_ = false;
  std::thread thread_;
};

std::chrono::seconds budget() {
  const char* const value = std::getenv("TARVIK_STRESS_SECONDS");
  const long seconds = value != nullptr ? std::strtol(value, nullptr, 10) : 0;
  return std::chrono::seconds(seconds > 0 ? seconds : 20);
}

// A zLog-type log of about `parts` parts on three bands, with `qsos` lines
// after its first; with `spoilt`, one line near its end holds an entry too
// long for a record, so that a late part gives up and the threads must all stop.
std::string log_of(std::size_t parts, bool spoilt, std::size_t& qsos) {
  std::vector<std::string> lines{ZLOG_HEADER};
  const char* const mhz[] = {"7", "14", "21"};
  std::size_t bytes = 0;
  for (int i = 0; bytes < parts * LOG_PART - 200; ++i) {
    std::string call = "QA" + std::to_string(i % 9000);
    if (i % 7 == 3) call.append("/3");
    lines.push_back(zlog_line(call, mhz[i % 3], i % 5 == 0 ? "SSB" : "CW"));
    bytes += lines.back().size() + 2;
  }
  if (spoilt) lines[lines.size() - 40] = zlog_line("QA1ABCDEFGHIJKLMNOP", "7");
  qsos = lines.size() - 1;
  return dos(lines);
}

struct reading {
  bool in_parts = false;
  std::vector<std::vector<entry_record>> records;  // of each band
  bool operator==(const reading& other) const {
    if (in_parts != other.in_parts || records.size() != other.records.size()) return false;
    for (std::size_t b = 0; b < records.size(); ++b)
      if (records[b].size() != other.records[b].size() ||
          !std::equal(records[b].begin(), records[b].end(), other.records[b].begin(), same_record))
        return false;
    return true;
  }
};

reading read_with(const std::string& name, crew& helpers) {
  input_file log;
  EXPECT_TRUE(open_input(log, name));
  log_reader reader;
  EXPECT_TRUE(start_reading(reader, log));
  const log_format format = recognise_format(first_line_of(log_start(reader)), log_start(reader));
  std::array<band_file, BAND_COUNT> bands;
  skipped_qsos skipped;
  reading r;
  r.in_parts = read_in_parts(log, format, true, bands, format.band_count, helpers, skipped);
  for (const band_file& band : bands)
    r.records.emplace_back(band.records.begin(), band.records.end());
  return r;
}

struct part_reading_stress : in_fresh_dir {};

}  // namespace

TEST_F(part_reading_stress, every_reading_ends_and_places_every_qso) {
  struct log_case {
    std::string name;
    reading alone;  // on the run's own thread, no hand-off at all
  };
  std::vector<log_case> logs;
  for (std::size_t parts = 2; parts <= 16; ++parts)
    for (const bool spoilt : {false, true}) {
      if (spoilt && parts % 4 != 0) continue;
      // Appended, where GCC 12 for MinGW warns of an overlap in a chain of +.
      std::string name = "L";
      name.append(std::to_string(parts)).append(spoilt ? "X" : "").append(".TXT");
      std::size_t qsos = 0;
      write_file(name, log_of(parts, spoilt, qsos));
      crew none(0);
      logs.push_back({name, read_with(name, none)});
      const reading& alone = logs.back().alone;
      ASSERT_EQ(alone.in_parts, !spoilt) << name;
      std::size_t placed = 0;
      for (const auto& band : alone.records) placed += band.size();
      ASSERT_EQ(placed, spoilt ? 0 : qsos) << name;
    }
  std::vector<std::unique_ptr<crew>> crews;
  for (int helpers = 1; helpers <= 5; ++helpers) {
    crews.push_back(std::make_unique<crew>(helpers));
    ASSERT_EQ(crews.back()->size(), helpers);
  }

  watchdog dog(std::chrono::seconds(30));
  const clock_type::time_point end = clock_type::now() + budget();
  unsigned long long rounds = 0;
  while (clock_type::now() < end) {
    for (std::size_t c = 0; c < crews.size(); ++c)
      for (const log_case& log : logs) {
        dog.beat(log.name + " on " + std::to_string(c + 1) + " helpers");
        const reading got = read_with(log.name, *crews[c]);
        ASSERT_TRUE(got == log.alone) << log.name << ", helpers " << c + 1;
        ++rounds;
      }
    // Now and then a crew new to the system, whose helpers are still starting.
    const std::size_t fresh = rounds % crews.size();
    crews[fresh] = std::make_unique<crew>(static_cast<int>(fresh) + 1);
  }
  std::printf("%llu readings\n", rounds);
}
