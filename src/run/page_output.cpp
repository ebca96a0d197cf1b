#include "run/page_output.h"

#include <chrono>
#include <cstdio>
#include <optional>
#include <utility>

#include "base/failure.h"
#include "base/shown_text.h"
#include "platform/language.h"
#include "run/environment.h"

std::string date_made(const char* source_date_epoch, std::int64_t now, std::string& notes) {
  std::int64_t seconds = now;
  if (source_date_epoch != nullptr) {
    if (const std::optional<std::int64_t> given = read_epoch(source_date_epoch))
      seconds = *given;
    else
      notes.append("tarvik: SOURCE_DATE_EPOCH=")
          .append(shown(source_date_epoch))
          .append(" is not a count of seconds; today's date is used\n");
  }
  const std::chrono::sys_days day{std::chrono::floor<std::chrono::days>(
      std::chrono::sys_seconds{std::chrono::seconds{seconds}})};
  const std::chrono::year_month_day date{day};
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return text;
}

page_input page_of(const page_log& log, const options& opts, sheets_built& sheets,
                   std::string made) {
  page_input page;
  page.bands = std::move(sheets.page_bands);
  page.log_name = log.name;
  // Whose log it is and of which contest, as its start names them; a saved
  // file names neither.
  const log_identity identity = log.saved ? log_identity{} : log.at_start;
  // The owner as a call, as the check takes it for the log's own.
  page.owner = owner_call(identity);
  page.contest = identity.contest;
  page.language = opts.language.value_or(language_of_locale(user_language()));
  page.format_name = page.language == page_language::japanese ? log.japanese_kind : log.kind;
  page.made = std::move(made);
  page.per_line = opts.per_line;
  page.by_mode = opts.by_mode;
  page.total = sheets.total;
  // Spelt from the list as the page is written: `sheets` must outlive it.
  if (opts.dupes) {
    const dupe_list& dupes = sheets.dupes;
    page.dupes = page_dupes{dupes.found.size(),
                            [&dupes](std::size_t i, const dupe_words& words, std::string& to) {
                              append_dupe_line(dupes, i, words, to);
                            }};
  }
  return page;
}

void write_page(output_file& file, const std::string& name, const std::string& staged,
                const page_input& page, const input_file& log, report& out) {
  if (!replaceable_output(name, log) || !create_output(file, staged, log)) {
    out.notes.append("tarvik: cannot create ")
        .append(shown(name))
        .append(": ")
        .append(last_file_error());
    out.notes.append("\n");
    fail(operation::BUILD_SHEET, "Write Error");
  }
  // Written as it is made: a page of long calls is as long as its log.
  const bool written = or_out_of_memory(operation::BUILD_SHEET, [&] {
    return write_html_page(page, [&](std::string_view piece) {
      return append_output(file, piece.data(), piece.size());
    });
  });
  if (!written || !close_output(file)) {
    out.notes.append("tarvik: cannot write ")
        .append(shown(name))
        .append(": ")
        .append(last_file_error());
    out.notes.append("\n");
    fail(operation::BUILD_SHEET, "Write Error");
  }
}
