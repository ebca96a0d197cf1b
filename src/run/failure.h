#pragma once

#include <string>
#include <string_view>

// A failure that ends the run: `main` prints `message` on standard output as it
// stands and exits with status 1. An empty message follows the usage text.
struct run_failure {
  std::string message;
};

// Ends the run with "<operation>: <what>\n". Files held by owners on the way
// up are flushed and closed while the exception unwinds.
[[noreturn]] void fail(std::string_view operation, std::string_view what);

// Ends the run with a message that is already complete, line ends included.
[[noreturn]] void fail_with(std::string message);
