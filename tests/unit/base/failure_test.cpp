#include "base/failure.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string joined(const run_failure& f) {
  std::string line;
  for (const std::string_view piece : failure_line(f)) line.append(piece);
  return line;
}

TEST(failure_line, the_message_or_the_operation_out_of_memory) {
  struct row {
    const char* message;
    std::string_view operation;
    const char* line;
  };
  const row rows[] = {
      {"sort: Write Error\n", operation::BUILD_SHEET, "sort: Write Error\n"},
      // No memory was left to compose the message: the operation's name is static.
      {"", operation::DISTRIBUTE, "text2call: Not enough memory\n"},
      {"", operation::LOAD_BAND, "read_file: Not enough memory\n"},
      // A complete message of fail_with names no operation.
      {"text2call: Open Error\n\n", {}, "text2call: Open Error\n\n"},
  };
  for (const row& r : rows) EXPECT_EQ(joined({r.message, r.operation}), r.line) << r.line;
}

TEST(fail, carries_its_operation_with_the_message) {
  try {
    fail(operation::LOAD_BAND, "Over MAX_LINE");
    FAIL() << "fail returned";
  } catch (const run_failure& f) {
    EXPECT_EQ(f.message, "read_file: Over MAX_LINE\n");
    EXPECT_EQ(f.operation, "read_file");
  }
}

}  // namespace
