#include "run/staged_files.h"

#include <new>

#include "base/band_table.h"
#include "base/failure.h"
#include "base/shown_text.h"
#include "base/staging.h"

staged_run::~staged_run() {
  if (in_place) return;
  for (band_file& file : bands) remove_output(file.output, file.staged);
  remove_output(page, page_staged);
  // Without memory for a note the run still ends with its message.
  try {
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
  std::string refused;
  const bool put = or_out_of_memory(operation::BUILD_SHEET, [&] {
    std::vector<staged_file> files;
    for (band_file& file : bands)
      files.push_back({&file.name, &file.staged, &file.output, file.entry_count > 0});
    if (page != nullptr) files.push_back({&page_name, &page_staged, page, true});
    return put_in_place(files, log, refused);
  });
  if (!put) {
    out.notes.append("tarvik: cannot write " + shown(refused) + "\n");
    fail(operation::BUILD_SHEET, "Write Error");
  }
}

std::vector<std::string> names_of_files(const std::string& base) {
  std::vector<std::string> names;
  for (const band_row& row : BANDS) names.push_back(base + std::string(row.extension));
  names.push_back(base + ".HTML");
  return names;
}
