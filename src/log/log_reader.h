#pragma once

// A log as DOS text: every CR is dropped, a Ctrl-Z byte ends the text, and a
// line is everything up to its line feed, however long.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/byte_scan.h"
#include "platform/file.h"

// The most of one line that is kept: longer lines are read up to here and the
// rest of them is passed over.
inline constexpr std::size_t LINE_HOLD = 1024 * 1024;

// Where a reader stands, to read its text again from there: a reader that
// needs two looks at a log takes them without holding it.
struct reading_mark {
  std::uint64_t at = 0;  // bytes of the text before it
  std::int64_t place = 0;
  bool skipping = false;
};

struct log_reader {
  input_file* file = nullptr;
  // For a log inside another: the reader of the outer log, whose lines up to
  // the one `source_ends` holds are this log's text. Null for any other log.
  log_reader* source = nullptr;
  bool (*source_ends)(std::string_view line) = nullptr;
  reading_mark source_start;  // where the outer log's reader stood at this log's start
  std::vector<char> buffer;
  // Where in its text the buffer's first byte stands.
  std::uint64_t buffer_at = 0;
  std::size_t begin = 0;  // first byte not yet handed out
  std::size_t end = 0;    // one past the last byte read and cut at a Ctrl-Z
  bool at_end = false;    // no more bytes will come
  bool failed = false;    // a read failed: the text ended early
  // The system's reason for the failed read, taken when it failed: what the
  // run does after may leave the system's last word another.
  std::string failure;
  bool skipping = false;  // the line handed out last was cut; its rest is still to pass
  // Where the QSO read last stands, for naming it: the number of the line
  // handed out last, from 1; a reader of records that are not lines sets it
  // itself.
  std::int64_t place = 0;
};

// Marks the reading as failed, keeping the system's reason for the last file
// operation; the first failure's reason is kept.
void note_read_failure(log_reader& reader);

// Reads the first block of `file`, past a UTF-8 byte-order mark. False when
// not even that can be read.
bool start_reading(log_reader& reader, input_file& file);

// Gives back the memory reading the log holds, once it is read to its end.
void stop_reading(log_reader& reader);

// Reads `text` as a whole log held in memory.
void start_reading_text(log_reader& reader, std::vector<char> text);

// Reads the lines `outer` gives from here on as a log of their own, each
// ended by a line feed, up to the line that `ends` holds, which is read but
// is none of them: a log inside another one, never held whole.
void start_reading_lines(log_reader& reader, log_reader& outer,
                         bool (*ends)(std::string_view line));

// Where the reader stands now.
reading_mark mark_reading(const log_reader& reader);
// Back to `mark`, taken on this reader at the start of its text or of a line.
void return_to(log_reader& reader, const reading_mark& mark);

// At most how many bytes of the text are still to come, those handed out
// last included; the most a std::uint64_t holds when that is not known.
std::uint64_t bytes_left_at_most(const log_reader& reader, std::size_t handed_out);

// The log's first bytes as read, CRs and all, for telling its format.
std::string_view log_start(const log_reader& reader);

// The first line of `text` without its CRs, at most `limit` bytes of it.
std::string first_line_of(std::string_view text, std::size_t limit = 4096);

// Calls `take` with each line of `start` (log_start) as next_line would give
// it, without its line feed and its CRs, and with what follows its line feed,
// until `take` gives false: the one way a log's start is looked at line by
// line before it is read.
template <typename F>
void for_each_start_line(std::string_view start, F&& take) {
  std::string line;
  for (std::size_t at = 0; at < start.size();) {
    std::size_t end = start.find('\n', at);
    if (end == std::string_view::npos) end = start.size();
    line.clear();
    for (const char c : start.substr(at, end - at))
      if (c != '\r') line.push_back(c);
    if (!take(std::string_view(line), start.substr(std::min(end + 1, start.size())))) return;
    at = end + 1;
  }
}

// The next line without its line feed and its CRs, at most LINE_HOLD bytes of
// it; the view stays valid until the next call. False at the end of the text,
// and after a read error. A last line without a line feed still comes back; a
// last line of nothing but CRs is no line.
bool next_line(log_reader& reader, std::string_view& line);

// Where the line that starts at `line` ends, when it ends as nearly every
// line does: in LF or CR LF, with no other CR before them, found by one search
// for either byte. `hit` gets the first CR or LF (`stop` when none stands
// before it), which ends the line's text; the next line's start comes back,
// null when the line ends in no such way before `stop`.
[[gnu::always_inline]] inline const char* plain_line_end(const char* line, const char* stop,
                                                         const char*& hit) {
  hit = find_cr_or_lf(line, stop);
  if (hit == stop) return nullptr;
  if (*hit == '\n') return hit + 1;
  if (stop - hit >= 2 && hit[1] == '\n') return hit + 2;
  return nullptr;
}

// Calls `take` with every line still to come, as next_line gives them. Lines
// that end plainly are cut right in the buffer; every other line goes by
// next_line.
template <typename F>
void for_each_line(log_reader& reader, F&& take) {
  std::string_view line;
  for (;;) {
    if (!reader.skipping) {
      char* const base = reader.buffer.data();
      const char* at = base + reader.begin;
      const char* const stop = base + reader.end;
      for (;;) {
        const char* hit;
        const char* const next = plain_line_end(at, stop, hit);
        if (next == nullptr) break;
        line = std::string_view(at, static_cast<std::size_t>(hit - at));
        at = next;
        reader.begin = static_cast<std::size_t>(at - base);
        ++reader.place;
        take(line);
      }
    }
    if (!next_line(reader, line)) return;
    take(line);
  }
}

// The next bytes as they stand in the log, CRs and line feeds kept, for a
// format whose fields count bytes; the view stays valid until the next call.
// Empty at the end of the text.
std::string_view next_bytes(log_reader& reader);
