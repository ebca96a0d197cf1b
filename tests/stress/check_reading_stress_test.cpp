// Reads a contest's logs on 1 to 5 helpers over and over, as --check does,
// to catch a log handed out twice or never: the logs then differ from what
// each gives read alone, or the reading never ends, which the watchdog turns
// into a red test. Run under ThreadSanitizer by the tsan preset.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/crew.h"
#include "check/check_reading.h"
#include "unit_support.h"
#include "watchdog.h"

namespace {

// A Cabrillo log of `qsos` QSOs; its own call from its header.
std::string contest_log(int station, int qsos) {
  // Appended, where GCC 12 for MinGW warns of an overlap in a chain of +.
  std::string log = "START-OF-LOG: 3.0\nCALLSIGN: JA";
  log.append(std::to_string(station % 10)).append("S");
  log.push_back(static_cast<char>('A' + station / 10 % 26));
  log.append("Z\n");
  for (int q = 0; q < qsos; ++q) {
    log.append("QSO: 14025 CW 2026-06-04 ").append(std::to_string(1000 + q % 1000).substr(0, 4));
    log.append(" X 599 1 JA").append(std::to_string(q % 10)).append("QQ");
    log.push_back(static_cast<char>('A' + q % 26));
    log.append(" 599 2\n");
  }
  return log;
}

struct check_reading_stress : in_fresh_dir {};

}  // namespace

TEST_F(check_reading_stress, every_log_is_read_once_whatever_the_helpers) {
  std::vector<checked_log> alone;
  for (int i = 0; i < 60; ++i) {
    std::string name = "S";
    name.append(std::to_string(i)).append(".LOG");
    write_file(name, contest_log(i, 1 + (i * 37) % 300));
    checked_log log;
    log.name = name;
    read_checked_log(log);
    ASSERT_TRUE(log.checked) << log.problem;
    alone.push_back(std::move(log));
  }
  std::vector<std::unique_ptr<crew>> crews;
  for (int helpers = 1; helpers <= 5; ++helpers) crews.push_back(std::make_unique<crew>(helpers));

  stress::watchdog dog(std::chrono::seconds(30));
  const auto end = std::chrono::steady_clock::now() + stress::budget();
  unsigned long long rounds = 0;
  while (std::chrono::steady_clock::now() < end) {
    for (std::size_t c = 0; c < crews.size(); ++c) {
      std::string doing = "a contest on ";
      dog.beat(doing.append(std::to_string(c + 1)).append(" helpers"));
      std::vector<checked_log> logs(alone.size());
      for (std::size_t l = 0; l < logs.size(); ++l) logs[l].name = alone[l].name;
      read_checked_logs(logs, *crews[c]);
      for (std::size_t l = 0; l < logs.size(); ++l) {
        ASSERT_TRUE(logs[l].checked) << logs[l].name << ", helpers " << c + 1;
        ASSERT_EQ(logs[l].own_call, alone[l].own_call);
        ASSERT_EQ(logs[l].qsos.calls, alone[l].qsos.calls) << logs[l].name;
        ASSERT_EQ(logs[l].qsos.qsos.size(), alone[l].qsos.qsos.size()) << logs[l].name;
      }
      ++rounds;
    }
    // Now and then a crew new to the system, whose helpers are still starting.
    const std::size_t fresh = rounds % crews.size();
    crews[fresh] = std::make_unique<crew>(static_cast<int>(fresh) + 1);
  }
  std::printf("%llu readings of the contest\n", rounds);
}
