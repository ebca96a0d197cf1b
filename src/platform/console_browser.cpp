#include <emscripten.h>

#include "platform/console.h"

// The page (or node) takes the bytes of standard output and standard error
// as they are: the runtime's own streams would decode them as UTF-8 lines
// and lose Shift_JIS bytes, a lone CR and the last unfinished line.
// Module.put(fd, bytes) is given by the script the program is linked with.
EM_JS(int, tarvik_put, (int fd, const char* bytes, int size),
      { return Module["put"](fd, HEAPU8.slice(bytes, bytes + size)) ? 1 : 0; });

void prepare_process() {}

bool write_standard_output(std::string_view text) {
  return tarvik_put(1, text.data(), static_cast<int>(text.size())) != 0;
}

void write_standard_error(std::string_view text) {
  (void)tarvik_put(2, text.data(), static_cast<int>(text.size()));
}

// What the program writes goes to the page or a pipe, never to a console.
bool standard_output_is_console() { return false; }

// No window of the program's own to keep open: the page shows what it wrote.
console_facts console_state() { return {}; }

void wait_for_enter() {}

std::vector<std::string> command_words(int argc, char** argv) { return {argv, argv + argc}; }
