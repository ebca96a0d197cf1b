#include "distribute/text2call.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <new>

#include "distribute/band_table.h"
#include "distribute/call_key.h"
#include "distribute/tokens.h"
#include "platform/dos_text.h"
#include "run/failure.h"
#include "run/run_state.h"

namespace {

void open_log(text_reader& log, const std::string& base, const std::string& typed) {
  // The log is named in upper case on the file systems this format comes from;
  // elsewhere the name may have been kept as it was typed.
  for (const std::string& name : {base + ".TXT", typed + ".TXT", typed + ".txt"})
    if (open_text_reader(log, name)) return;
  fail("text2call", "Open Error");
}

bool next_line(text_reader& log, std::string_view& line) {
  try {
    return read_text_line(log, line);
  } catch (const std::bad_alloc&) {
    fail("text2call", "Not enough memory");
  }
}

// Writes the band file line of one QSO straight into the band file's buffer;
// false once a write to that file has failed.
bool write_record(text_writer& file, std::string_view line, bool zlog, bool with_mode) {
  const std::string_view call = nth_token(line, zlog ? 4 : 5);
  // Room for the mode, and for the eight bytes a short key is written with.
  char* key = nullptr;
  try {
    key = reserve_text_run(file, call.size() + 10);
  } catch (const std::bad_alloc&) {
    fail("get_nth_token_space", "Not enough memory");
  }
  if (key == nullptr) return false;
  std::size_t size = call.size();
  if (zlog) {
    size = separate_pot_copy(call, key);
  } else {
    if (size > 0) std::memcpy(key, call.data(), size);
    reverse_bytes(key, size);
  }
  // Only the first character of the mode counts; a line too short to hold one
  // gets the key alone rather than a mode it does not have.
  if (with_mode && line.size() > ZLOG_MODE_COLUMN) {
    key[size++] = ' ';
    key[size++] = line[ZLOG_MODE_COLUMN];
  }
  // A key cut from a line at its line feed holds none.
  commit_text_line(file, size);
  return true;
}

}  // namespace

void text2call(const std::string& base, const std::string& typed) {
  text_reader log;
  open_log(log, base, typed);

  std::string_view line;
  if (!next_line(log, line)) line = {};
  const bool zlog = line.empty() || line.front() != 'C';
  g_run.log_type = zlog ? log_kind::zlog : log_kind::ccc;
  std::fputs(zlog ? "Recognized this logfile as one of the zLog-types.\n"
                  : "Recognized this logfile as one of the CCC-types.\n",
             stdout);

  const int bands = band_count_for(g_run.log_type);
  for (int b = 0; b < bands; ++b) {
    g_run.bands[b].file_name = base + std::string(BANDS[b].extension);
    g_run.bands[b].lines_written = 0;
  }

  std::array<text_writer, BAND_COUNT> files;
  for (int b = 0; b < bands; ++b)
    if (!create_text_writer(files[b], g_run.bands[b].file_name))
      fail_with("text2call: Open Error\n\n");

  std::fputs("now distributing.  Wait...\r", stdout);

  const bool with_mode = zlog && g_run.mode_option;
  while (next_line(log, line)) {
    const int band = zlog ? route_zlog_line(line) : route_ccc_line(line);
    if (band < 0) continue;
    if (!write_record(files[band], line, zlog, with_mode)) fail("text2call", "Write Error");
    ++g_run.bands[band].lines_written;
  }

  close_text_reader(log);
  for (int b = 0; b < bands; ++b)
    if (!close_text_writer(files[b])) fail("text2call", "Write Error");
  for (int b = 0; b < bands; ++b)
    if (g_run.bands[b].lines_written == 0) remove_file(g_run.bands[b].file_name);

  std::fputs("just distributed ...                 \n", stdout);
}
