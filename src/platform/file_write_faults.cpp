// The test build's system calls (tarvik_faulty, never installed): the
// environment variable TARVIK_FAULT=KIND:N:WHAT makes the Nth call of one
// kind (write, record, rename, unlink; from 1) fail with EIO (WHAT "eio"),
// find a directory made at its rename's target ("dir"), or kill the process
// with SIGKILL before it happens ("kill"), so that tests reach every step of
// a commit. The call it came at is said on standard error first:
// "tarvik_faulty: KIND:N:WHAT at NAME".

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/file_write.h"

namespace {

enum class kind { none, write, record, rename, unlink };
enum class what { eio, dir, kill };

struct fault {
  kind on = kind::none;
  unsigned long nth = 0;
  what does = what::eio;
};

fault fault_asked() {
  const char* text = std::getenv("TARVIK_FAULT");
  if (text == nullptr) return {};
  const std::string_view words = text;
  const std::size_t first = words.find(':');
  const std::size_t second = words.rfind(':');
  if (first == std::string_view::npos || first == second) return {};
  const std::string_view on = words.substr(0, first);
  const std::string_view does = words.substr(second + 1);
  fault f;
  f.nth =
      std::strtoul(std::string(words.substr(first + 1, second - first - 1)).c_str(), nullptr, 10);
  f.on = on == "write"    ? kind::write
         : on == "record" ? kind::record
         : on == "rename" ? kind::rename
         : on == "unlink" ? kind::unlink
                          : kind::none;
  f.does = does == "kill" ? what::kill : does == "dir" ? what::dir : what::eio;
  return f;
}

std::atomic<unsigned long> g_counts[5];

// Says on standard error which call the fault came at, so that a test
// knows how far the run went.
void tell(const char* name) {
  const char* text = std::getenv("TARVIK_FAULT");
  const std::string line =
      std::string("tarvik_faulty: ") + text + " at " + (name == nullptr ? "a write" : name) + "\n";
  if (::write(2, line.data(), line.size()) < 0) return;
}

// Whether this call fails; kills the process where it is asked to.
bool faulted(kind k, const char* target) {
  static const fault asked = fault_asked();
  const unsigned long nth = ++g_counts[static_cast<int>(k)];
  if (asked.on != k || asked.nth != nth) return false;
  tell(target);
  if (asked.does == what::kill) ::kill(::getpid(), SIGKILL);
  if (asked.does == what::dir && target != nullptr) {
    ::mkdir(target, 0777);
    return false;
  }
  errno = EIO;
  return true;
}

}  // namespace

std::ptrdiff_t write_some(int fd, const char* bytes, std::size_t size) {
  if (faulted(kind::write, nullptr)) return -1;
  return ::write(fd, bytes, size);
}

std::ptrdiff_t write_record_some(int fd, const char* bytes, std::size_t size) {
  if (faulted(kind::record, nullptr)) return -1;
  return ::write(fd, bytes, size);
}

// The directory is made after the look move_file takes: as if it came in the
// moment between, where only rename(2) itself can notice.
int rename_some(const char* from, const char* to) {
  if (faulted(kind::rename, to)) return -1;
  return std::rename(from, to);
}

int unlink_some(const char* name) {
  if (faulted(kind::unlink, name)) return -1;
  return ::unlink(name);
}
