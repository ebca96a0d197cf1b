#pragma once

#include <array>
#include <new>
#include <string>
#include <string_view>

// A failure that ends the run: `main` prints `message` on standard output as it
// stands and exits with status 1.
struct run_failure {
  std::string message;
  // The name of the operation that failed, one of those below; what main prints
  // instead of `message` when there was no memory to compose that.
  std::string_view operation = {};
};

// What main prints on standard output for `f`, in pieces that need no memory:
// its message, or "<operation>: Not enough memory" where the message is empty.
std::array<std::string_view, 3> failure_line(const run_failure& f);

// The operation names that begin the failure messages. Operators and their
// scripts know the messages by them, so they stay whatever the code is called.
namespace operation {
inline constexpr std::string_view DISTRIBUTE = "text2call";
inline constexpr std::string_view LOAD_BAND = "read_file";
inline constexpr std::string_view BUILD_SHEET = "sort";
inline constexpr std::string_view TAKE_TOKEN = "get_nth_token_space";
}  // namespace operation

// Ends the run with "<operation>: <what>\n"; `operation` is one of the names
// above, which live as long as the program. Files held by owners on the way up
// are closed while the exception unwinds.
[[noreturn]] void fail(std::string_view operation, std::string_view what);

// Ends the run with a message that is already complete, line ends included.
[[noreturn]] void fail_with(std::string_view message);

// Runs `step`, turning a failed allocation inside it into the operation's
// "Not enough memory" failure.
template <typename F>
decltype(auto) or_out_of_memory(std::string_view operation, F&& step);

[[noreturn]] void fail_out_of_memory(std::string_view operation);

template <typename F>
decltype(auto) or_out_of_memory(std::string_view operation, F&& step) {
  try {
    return step();
  } catch (const std::bad_alloc&) {
    fail_out_of_memory(operation);
  }
}
