#include "base/failure.h"

#include <new>

void fail(std::string_view operation, std::string_view what) {
  std::string message;
  // Without memory for the message it stays empty, and main prints the
  // operation's "Not enough memory" from static text (failure_line).
  try {
    message.reserve(operation.size() + what.size() + 3);
    message.append(operation).append(": ").append(what).append("\n");
  } catch (const std::bad_alloc&) {
    message.clear();
  }
  throw run_failure{std::move(message), operation};
}

std::array<std::string_view, 3> failure_line(const run_failure& f) {
  if (!f.message.empty() || f.operation.empty()) return {f.message, {}, {}};
  return {f.operation, ": Not enough memory", "\n"};
}

void fail_with(std::string_view message) { throw run_failure{std::string(message)}; }

void fail_out_of_memory(std::string_view operation) { fail(operation, "Not enough memory"); }
