/*
 * Runs the program on its words, then writes the report to standard output and the notes to
 * standard error.
 */
#include <string>
#include <vector>

#include "base/failure.h"
#include "platform/console.h"
#include "run/run.h"

int main(int argc, char** argv) {
  prepare_process();
  report out;
  int status = 1;
  try {
    std::vector<std::string> words = command_words(argc, argv);
    // Drops the program name; erasing from an empty vector would be undefined.
    if (!words.empty()) words.erase(words.begin());
    status = run(words, out);
  } catch (const run_failure& f) {
    // The report is declared outside the try, so text gathered before the failure is printed ahead
    // of its message.
    out.text.append(f.message);
    status = 1;
  } catch (const std::bad_alloc&) {
    // Only the report itself is left to run out of memory here.
    out.text.clear();
    out.text.shrink_to_fit();
    write_standard_error(out.notes);
    write_standard_error("tarvik: Not enough memory\n");
    return 1;
  }
  const bool written = write_standard_output(out.text);
  write_standard_error(out.notes);
  if (!written) {
    write_standard_error("tarvik: cannot write to standard output\n");
    return 1;
  }
  return status;
}
