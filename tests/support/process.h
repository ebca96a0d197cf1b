// Running a program in a directory and capturing what it did. One implementation
// per platform (process_posix.cpp); nothing here names a platform type.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace test_support {

struct process_request {
  // The program, then its arguments. A program without a '/' is looked up on PATH.
  std::vector<std::string> command;
  std::filesystem::path dir;  // working directory of the program
  // Limits for the program alone: bytes a file may grow to (a write beyond fails
  // with EFBIG instead of killing the program) and bytes of address space.
  std::optional<std::uint64_t> file_size_limit;
  std::optional<std::uint64_t> address_space_limit;
  // Leaves SIGXFSZ as the program finds it by default, so that a program that
  // does not ignore it is killed past the file-size limit.
  bool default_file_size_signal = false;
  // Kills the program with a signal it cannot catch this long after it was
  // started, unless it has ended by then: a run cut short at a point of the
  // caller's choosing.
  std::optional<std::chrono::microseconds> kill_after;
  // Added to the inherited environment, replacing a variable of the same name.
  std::vector<std::pair<std::string, std::string>> environment;
};

struct process_result {
  std::string out;     // everything written to stdout
  std::string err;     // everything written to stderr
  int exit_code = -1;  // -1 when the program did not exit on its own
  int signal = 0;      // the signal that ended it, or 0
};

// Runs the program with stdin empty and waits for it. Throws std::runtime_error
// when it cannot be started at all, so that is never mistaken for its verdict.
process_result run_process(const process_request& request);

// How the binary under test is started: `binary` and `args`, behind the words of
// the environment variable TARVIK_TEST_WRAPPER when that is set and not empty
// (split at blanks, e.g. "wine" or a launcher script, for a binary of another
// platform). Without it the binary runs directly.
std::vector<std::string> tool_command(const std::string& binary,
                                      const std::vector<std::string>& args);

// Whether the binary under test runs behind a wrapper, that is as a program of
// another platform whose file system and limits the host's tests cannot set up.
bool tool_is_wrapped();

}  // namespace test_support
