#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "platform/console.h"

void prepare_process() {
  // Past a file-size limit a write must fail and be reported like any other
  // write error, not end the run with no word.
  std::signal(SIGXFSZ, SIG_IGN);
}

namespace {

bool write_all(int fd, std::string_view text) {
  const char* at = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t put = ::write(fd, at, left);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    at += put;
    left -= static_cast<std::size_t>(put);
  }
  return true;
}

}  // namespace

bool write_standard_output(std::string_view text) { return write_all(STDOUT_FILENO, text); }

void write_standard_error(std::string_view text) { (void)write_all(STDERR_FILENO, text); }

bool standard_output_is_console() { return ::isatty(STDOUT_FILENO) == 1; }

// A terminal stays open after the program ends: there is nothing to wait for.
console_facts console_state() { return {}; }

void wait_for_enter() {}

std::vector<std::string> command_words(int argc, char** argv) { return {argv, argv + argc}; }
