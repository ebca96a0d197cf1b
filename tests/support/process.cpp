// The part of running programs that is the same on every platform.
#include "support/process.h"

#include <cstdlib>
#include <string_view>

namespace test_support {

std::vector<std::string> tool_command(const std::string& binary,
                                      const std::vector<std::string>& args) {
  std::vector<std::string> command;
  const char* wrapper = std::getenv("TARVIK_TEST_WRAPPER");
  std::string_view words = wrapper != nullptr ? wrapper : "";
  while (!words.empty()) {
    const std::size_t blank = words.find(' ');
    // A blank at position 0 comes from a leading or doubled blank and adds no empty word: "a  b"
    // gives "a", skips the second blank, then gives "b".
    if (blank != 0) command.emplace_back(words.substr(0, blank));
    // The last word has no blank behind it. Without this break npos + 1 would wrap to 0, remove
    // nothing and loop forever.
    if (blank == std::string_view::npos) break;
    words.remove_prefix(blank + 1);
  }
  command.push_back(binary);
  command.insert(command.end(), args.begin(), args.end());
  return command;
}

bool tool_is_wrapped() {
  const char* wrapper = std::getenv("TARVIK_TEST_WRAPPER");
  return wrapper != nullptr && wrapper[0] != '\0';
}

}  // namespace test_support
