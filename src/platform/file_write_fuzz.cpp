#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "platform/file_write.h"
#include "platform/write_faults.h"

namespace {

// Set by a fuzz target between runs.
std::atomic<std::uint64_t> g_writes{0};
std::atomic<std::uint64_t> g_failing_at{0};
std::atomic<bool> g_lasting{false};
std::atomic<bool> g_failed{false};

}  // namespace

void fail_write(std::uint64_t nth, bool lasting) {
  g_writes = 0;
  g_failing_at = nth;
  g_lasting = lasting;
  g_failed = false;
}

bool write_failed_on_purpose() { return g_failed; }

std::ptrdiff_t write_some(int fd, const char* bytes, std::size_t size) {
  const std::uint64_t nth = ++g_writes;
  const std::uint64_t failing_at = g_failing_at;
  if (failing_at != 0 && (nth == failing_at || (g_lasting && nth > failing_at))) {
    g_failed = true;
    errno = ENOSPC;
    return -1;
  }
  return ::write(fd, bytes, size);
}
