#include "run/run_locks.h"

#include "base/failure.h"
#include "base/path_name.h"
#include "base/shown_text.h"
#include "base/staging.h"
#include "platform/console.h"
#include "run/staged_files.h"

namespace {

void say_waiting() {
  write_standard_error("tarvik: another run is using this log; waiting for it to finish\n");
}

}  // namespace

// Two runs on one log would write the same band files: the second waits.
// So would two runs on logs of one name, from one folder or two, into one
// folder. The log's lock comes first in every run, so none waits for a log
// while it holds a folder.
void lock_for_run(input_file& log, folder_lock& output_lock, const std::string& base,
                  const std::string& log_name, report& out) {
  std::string unlocked;
  if (!lock_input(log, say_waiting))
    unlocked.append("the log ").append(shown(log_name)).append(": ").append(last_file_error());
  const std::string folder = base.substr(0, last_component(base));
  if (lock_output_dir(output_lock, folder, say_waiting)) {
    recover_output_folder(folder, log, out);
  } else {
    const std::string reason = last_file_error();
    unlocked.append(unlocked.empty() ? "" : ", nor ")
        .append(folder_named(folder))
        .append(": ")
        .append(reason);
  }
  if (!unlocked.empty()) out.notes.append(lock_warning(unlocked));
}
