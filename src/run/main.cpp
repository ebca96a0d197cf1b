#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/failure.h"
#include "platform/console.h"
#include "run/run.h"

namespace {

// A console window opened for this program alone closes with it, and what it
// printed would go unseen.
int end_run(int status) {
  if (window_of_its_own(console_state())) {
    write_standard_error("tarvik: press Enter to close this window\n");
    wait_for_enter();
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  prepare_process();
  report out;
  int status = 1;
  std::optional<run_failure> failed;
  try {
    std::vector<std::string> words = command_words(argc, argv);
    if (!words.empty()) words.erase(words.begin());
    status = run(words, out);
  } catch (run_failure& f) {
    failed.emplace(std::move(f));
    status = 1;
  } catch (const std::bad_alloc&) {
    // Only the report itself is left to run out of memory here.
    out.text.clear();
    out.text.shrink_to_fit();
    write_standard_error(out.notes);
    write_standard_error("tarvik: Not enough memory\n");
    return end_run(1);
  }
  bool written = write_standard_output(out.text);
  if (failed)
    for (const std::string_view piece : failure_line(*failed))
      written = write_standard_output(piece) && written;
  write_standard_error(out.notes);
  if (!written) {
    write_standard_error("tarvik: cannot write to standard output\n");
    return end_run(1);
  }
  return end_run(status);
}
