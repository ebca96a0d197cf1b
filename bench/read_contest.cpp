// Reads every log of a folder as --check reads it, into the same timed QSOs
// with the same readers, and stops: the time the check's own reading takes,
// which bench/check.sh holds the whole check against.
//
//   read_contest DIR

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "base/path_name.h"
#include "check/check_reading.h"
#include "platform/file.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: read_contest DIR\n", stderr);
    return 2;
  }
  std::vector<std::string> names = directory_names(argv[1]);
  std::sort(names.begin(), names.end());
  std::vector<checked_log> logs;
  for (const std::string& name : names) {
    if (name == "." || name == "..") continue;
    logs.emplace_back().name = path_in(argv[1], name);
  }
  read_checked_logs(logs);
  std::int64_t qsos = 0;
  std::int64_t checked = 0;
  for (const checked_log& log : logs) {
    qsos += static_cast<std::int64_t>(log.qsos.qsos.size());
    checked += log.checked ? 1 : 0;
  }
  std::printf("%lld logs read, %lld QSOs\n", static_cast<long long>(checked),
              static_cast<long long>(qsos));
  return 0;
}
