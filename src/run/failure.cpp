/*
 * Ends a run by throwing run_failure; neither function returns.
 */
#include "run/failure.h"

void fail(std::string_view operation, std::string_view what) {
  std::string message;
  // Three more for the colon, the space and the line end.
  message.reserve(operation.size() + what.size() + 3);
  message.append(operation).append(": ").append(what).append("\n");
  throw run_failure{std::move(message)};
}

void fail_with(std::string message) { throw run_failure{std::move(message)}; }
