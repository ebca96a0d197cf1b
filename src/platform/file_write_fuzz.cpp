/*
 * Counts writes, renames and unlinks, and fails the chosen ones before they reach the system, so a
 * failed call changes nothing on disk. fail_write and fail_change set the plan and restart the
 * counts; the two query functions then tell whether a planned failure was really met.
 */
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

#include "platform/file_write.h"
#include "platform/write_faults.h"

namespace {

// Set by a fuzz target between runs.
std::atomic<std::uint64_t> g_writes{0};
std::atomic<std::uint64_t> g_failing_at{0};
std::atomic<bool> g_lasting{false};
std::atomic<bool> g_failed{false};
std::atomic<std::uint64_t> g_renames{0};
std::atomic<std::uint64_t> g_unlinks{0};
std::atomic<std::uint64_t> g_failing_rename{0};
std::atomic<std::uint64_t> g_failing_unlink{0};
std::atomic<bool> g_change_failed{false};

bool fails(std::atomic<std::uint64_t>& count, const std::atomic<std::uint64_t>& failing_at) {
  const std::uint64_t nth = ++count;
  // Counts start at 1, so a failing_at of 0 matches no call; with 2, the third call goes through
  // again.
  if (failing_at == 0 || nth != failing_at) return false;
  g_change_failed = true;
  errno = EIO;
  return true;
}

}  // namespace

void fail_write(std::uint64_t nth, bool lasting) {
  g_writes = 0;
  g_failing_at = nth;
  g_lasting = lasting;
  g_failed = false;
}

void fail_change(std::uint64_t nth_rename, std::uint64_t nth_unlink) {
  g_renames = 0;
  g_unlinks = 0;
  g_failing_rename = nth_rename;
  g_failing_unlink = nth_unlink;
  g_change_failed = false;
}

bool write_failed_on_purpose() { return g_failed; }

bool change_failed_on_purpose() { return g_change_failed; }

std::ptrdiff_t write_some(int fd, const char* bytes, std::size_t size) {
  const std::uint64_t nth = ++g_writes;
  const std::uint64_t failing_at = g_failing_at;
  // With failing_at 3, writes 1 and 2 go through and 3 fails; 4 fails too only if g_lasting is
  // set.
  if (failing_at != 0 && (nth == failing_at || (g_lasting && nth > failing_at))) {
    g_failed = true;
    errno = ENOSPC;
    return -1;
  }
  return ::write(fd, bytes, size);
}

// The record of a commit counts as one of the writes: a full disk fails it too.
std::ptrdiff_t write_record_some(int fd, const char* bytes, std::size_t size) {
  // Sharing g_writes, a record after two plain writes is number 3.
  return write_some(fd, bytes, size);
}

int rename_some(const char* from, const char* to) {
  if (fails(g_renames, g_failing_rename)) return -1;
  return std::rename(from, to);
}

int unlink_some(const char* name) {
  if (fails(g_unlinks, g_failing_unlink)) return -1;
  return ::unlink(name);
}
