#pragma once

// The run's files while they are staged: taken away again on a failure, put
// in place together once every one is complete.

#include <string>
#include <vector>

#include "base/band_set.h"
#include "base/staging.h"
#include "platform/file.h"
#include "run/report.h"

// Every file the run writes is staged until all are complete. Until they are
// in place, a failure, however it comes, takes the staged ones away again and
// names the files whose writes failed, with the system's reason.
struct staged_run {
  band_set bands;
  output_file& page;
  const std::string& page_staged;
  report& out;
  bool in_place = false;

  ~staged_run();
};

// Once every file is complete: the sheets and the page (where there is one)
// go in place, and the old files of bands left empty go, in one commit; the
// run fails with a Write Error when it cannot be made.
void put_files_in_place(band_set bands, output_file* page, const std::string& page_name,
                        const std::string& page_staged, const input_file& log, report& out);

// With `folder` locked, before anything is staged there: what killed runs
// left there is undone and cleared away (recover_folder); the run fails
// with a Write Error where a commit cannot be undone.
void recover_output_folder(const std::string& folder, const input_file& log, report& out);
