/*
 * Decides what becomes of a run's staged files: the destructor discards them on an exit before
 * `in_place` is set, and the commit hands them to put_in_place as one list. Recovery comes
 * earlier, once the folder is locked.
 */
#include "run/staged_files.h"

#include <new>

#include "base/failure.h"
#include "base/shown_text.h"
#include "base/staging.h"

staged_run::~staged_run() {
  // run() sets this only after put_files_in_place returns, so a commit that fails by exception
  // still reaches the removals below.
  if (in_place) return;
  for (band_file& file : bands) (void)remove_output(file.output, file.staged);
  (void)remove_output(page, page_staged);
  // Without memory for a note the run still ends with its message.
  try {
    // These appends can throw, and an exception leaving a destructor would end the program through
    // std::terminate.
    for (const band_file& file : bands)
      if (file.failed)
        out.notes.append("tarvik: cannot write ")
            .append(shown(file.name))
            .append(": ")
            .append(file_error_text(file.error))
            .append("\n");
  } catch (const std::bad_alloc&) {
  }
}

void put_files_in_place(band_set bands, output_file* page, const std::string& page_name,
                        const std::string& page_staged, const input_file& log, report& out) {
  const commit_outcome put = or_out_of_memory(operation::BUILD_SHEET, [&] {
    std::vector<staged_file> files;
    for (band_file& file : bands)
      files.push_back({&file.name, &file.staged, &file.output, file.entry_count > 0});
    if (page != nullptr) files.push_back({&page_name, &page_staged, page, true});
    return put_in_place(files, log);
  });
  // Noted before the check, since fail leaves by exception.
  out.notes.append(commit_notes(put));
  if (!put.done) fail(operation::BUILD_SHEET, "Write Error");
}

void recover_output_folder(const std::string& folder, const input_file& log, report& out) {
  std::string problem;
  if (or_out_of_memory(operation::DISTRIBUTE,
                       [&] { return recover_folder(folder, {log.identity}, problem); }))
    return;
  out.notes.append("tarvik: " + problem + "\n");
  fail(operation::BUILD_SHEET, "Write Error");
}
