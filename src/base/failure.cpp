#include "base/failure.h"

#include <new>

void fail(std::string_view operation, std::string_view what) {
  std::string message;
  // Without memory for the message there is only the bare operation name.
  try {
    message.reserve(operation.size() + what.size() + 3);
    message.append(operation).append(": ").append(what).append("\n");
  } catch (const std::bad_alloc&) {
  }
  throw run_failure{std::move(message)};
}

void fail_with(std::string_view message) { throw run_failure{std::string(message)}; }

void fail_out_of_memory(std::string_view operation) { fail(operation, "Not enough memory"); }
