#include "log/log_reader.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <utility>

#include "base/byte_scan.h"

namespace {

constexpr std::size_t READ_BLOCK = 128 * 1024;
constexpr char CTRL_Z = 0x1A;

// Drops the CRs of one line in place. Lines are cut at their line feed first:
// a CR is never a line feed, so this gives the same lines as dropping every CR
// of the file before cutting, at the cost of one short search per line.
std::size_t drop_crs(char* line, std::size_t size) {
  // An empty text held whole has no buffer at all.
  if (size == 0) return 0;
  char* cr = static_cast<char*>(std::memchr(line, '\r', size));
  if (cr == nullptr) return size;
  char* out = cr;
  for (const char* in = cr + 1; in < line + size; ++in)
    if (*in != '\r') *out++ = *in;
  return static_cast<std::size_t>(out - line);
}

// The line feed that ends the line starting at `line`, or null when none
// stands before `stop`. When found, the line's CRs are dropped in place and
// `size` is what is left of it.
char* find_line_end(char* line, char* stop, std::size_t& size) {
  const char* hit;
  if (const char* next = plain_line_end(line, stop, hit)) {
    size = static_cast<std::size_t>(hit - line);
    return line + (next - line) - 1;
  }
  if (hit == stop) return nullptr;
  char* const cr = line + (hit - line);
  auto* nl = static_cast<char*>(std::memchr(cr, '\n', static_cast<std::size_t>(stop - cr)));
  if (nl == nullptr) return nullptr;
  size = static_cast<std::size_t>(cr - line) + drop_crs(cr, static_cast<std::size_t>(nl - cr));
  return nl;
}

// Puts the outer log's lines behind what is still unread, a block's worth or
// up to the one that ends this log.
bool fill_from_source(log_reader& reader) {
  const std::size_t before = reader.end;
  std::string_view line;
  while (reader.end - before < READ_BLOCK) {
    if (!next_line(*reader.source, line) || reader.source_ends(line)) {
      reader.at_end = true;
      // The outer file's read error ends this text early too.
      if (reader.source->failed && !reader.failed) {
        reader.failed = true;
        reader.failure = reader.source->failure;
      }
      break;
    }
    if (reader.buffer.size() < reader.end + line.size() + 1)
      reader.buffer.resize(std::max(reader.buffer.size() * 2, reader.end + line.size() + 1));
    std::memcpy(reader.buffer.data() + reader.end, line.data(), line.size());
    reader.end += line.size();
    reader.buffer[reader.end++] = '\n';
  }
  return reader.end > before;
}

// Reads more of the file behind what is still unread; false when nothing came.
bool fill(log_reader& reader) {
  if (reader.at_end) return false;
  if (reader.begin > 0) {
    std::memmove(reader.buffer.data(), reader.buffer.data() + reader.begin,
                 reader.end - reader.begin);
    reader.end -= reader.begin;
    reader.buffer_at += reader.begin;
    reader.begin = 0;
  }
  if (reader.source != nullptr) return fill_from_source(reader);
  if (reader.end == reader.buffer.size())
    reader.buffer.resize(std::min(reader.buffer.size() * 2, LINE_HOLD + READ_BLOCK));
  const std::ptrdiff_t got = read_input(*reader.file, reader.buffer.data() + reader.end,
                                        reader.buffer.size() - reader.end);
  if (got <= 0) {
    reader.at_end = true;
    if (got < 0) note_read_failure(reader);
    return false;
  }
  const auto size = static_cast<std::size_t>(got);
  if (const void* z = std::memchr(reader.buffer.data() + reader.end, CTRL_Z, size)) {
    reader.at_end = true;
    reader.end = static_cast<std::size_t>(static_cast<const char*>(z) - reader.buffer.data());
  } else {
    reader.end += size;
  }
  return true;
}

// Drops what is left of a line that was cut, up to and including its line feed.
void skip_rest_of_line(log_reader& reader) {
  for (;;) {
    char* const base = reader.buffer.data();
    if (auto* nl =
            static_cast<char*>(std::memchr(base + reader.begin, '\n', reader.end - reader.begin))) {
      reader.begin = static_cast<std::size_t>(nl - base) + 1;
      reader.skipping = false;
      return;
    }
    reader.begin = reader.end;
    if (!fill(reader)) return;
  }
}

}  // namespace

void note_read_failure(log_reader& reader) {
  if (!reader.failed) reader.failure = last_file_error();
  reader.failed = true;
}

namespace {

// An editor that saves UTF-8 may put a byte-order mark first: it is no part
// of the log, and would hide the first line's signature.
void skip_byte_order_mark(log_reader& reader) {
  const std::string_view start(reader.buffer.data() + reader.begin, reader.end - reader.begin);
  if (start.starts_with("\xEF\xBB\xBF")) reader.begin += 3;
}

// A reader at the start of a text read in blocks, its first block read.
void start_blocks(log_reader& reader) {
  reader.buffer.resize(READ_BLOCK);
  reader.buffer_at = 0;
  reader.begin = reader.end = 0;
  reader.at_end = reader.failed = false;
  reader.failure.clear();
  reader.place = 0;
  fill(reader);
  skip_byte_order_mark(reader);
}

}  // namespace

bool start_reading(log_reader& reader, input_file& file) {
  reader.file = &file;
  start_blocks(reader);
  return !reader.failed;
}

void stop_reading(log_reader& reader) {
  std::vector<char>().swap(reader.buffer);
  reader.begin = reader.end = 0;
}

void start_reading_text(log_reader& reader, std::vector<char> text) {
  reader.file = nullptr;
  reader.buffer_at = 0;
  reader.end = text.size();
  reader.buffer = std::move(text);
  reader.begin = 0;
  reader.at_end = true;
  reader.failed = false;
  reader.failure.clear();
  reader.place = 0;
  skip_byte_order_mark(reader);
}

void start_reading_lines(log_reader& reader, log_reader& outer,
                         bool (*ends)(std::string_view line)) {
  reader.file = nullptr;
  reader.source = &outer;
  reader.source_ends = ends;
  reader.source_start = mark_reading(outer);
  start_blocks(reader);
}

reading_mark mark_reading(const log_reader& reader) {
  return {
      .at = reader.buffer_at + reader.begin, .place = reader.place, .skipping = reader.skipping};
}

void return_to(log_reader& reader, const reading_mark& mark) {
  // A mark is only ever taken behind where the reader stands now.
  assert(mark.at <= reader.buffer_at + reader.end);
  reader.place = mark.place;
  reader.skipping = mark.skipping;
  // A text held whole is all in the buffer.
  if (reader.file == nullptr && reader.source == nullptr) {
    reader.begin = static_cast<std::size_t>(mark.at);
    return;
  }
  reader.begin = reader.end = 0;
  reader.at_end = false;
  if (reader.file != nullptr) {
    reader.buffer_at = reader.file->next_read = mark.at;
    fill(reader);
    return;
  }
  // The outer log is read again from this one's start up to the mark.
  return_to(*reader.source, reader.source_start);
  reader.buffer_at = 0;
  while (fill(reader) && reader.buffer_at + reader.end < mark.at) reader.begin = reader.end;
  reader.begin =
      static_cast<std::size_t>(std::min<std::uint64_t>(mark.at - reader.buffer_at, reader.end));
}

std::uint64_t bytes_left_at_most(const log_reader& reader, std::size_t handed_out) {
  const std::uint64_t here = handed_out + (reader.end - reader.begin);
  if (reader.at_end) return here;
  if (reader.source != nullptr) {
    // A line of the outer log is one here, its CRs dropped, its line feed
    // perhaps added.
    const std::uint64_t outer = bytes_left_at_most(*reader.source, 0);
    return outer == UINT64_MAX ? outer : here + outer + 1;
  }
  std::uint64_t size = 0;
  if (reader.file == nullptr || !input_size(*reader.file, size) || size < reader.file->next_read)
    return UINT64_MAX;
  return here + (size - reader.file->next_read);
}

std::string_view log_start(const log_reader& reader) {
  return {reader.buffer.data() + reader.begin, reader.end - reader.begin};
}

std::string first_line_of(std::string_view text, std::size_t limit) {
  std::string line;
  for (const char c : text) {
    if (c == '\n' || line.size() == limit) break;
    if (c != '\r') line.push_back(c);
  }
  return line;
}

bool next_line(log_reader& reader, std::string_view& line) {
  if (reader.skipping) skip_rest_of_line(reader);
  for (;;) {
    char* const base = reader.buffer.data();
    std::size_t size = 0;
    if (char* nl = find_line_end(base + reader.begin, base + reader.end, size)) {
      line = std::string_view(base + reader.begin, size);
      reader.begin = static_cast<std::size_t>(nl - base) + 1;
      ++reader.place;
      return true;
    }
    // A line this long holds nothing a log format reads beyond its start; the
    // rest is not kept, so that memory does not grow with it.
    if (reader.end - reader.begin >= LINE_HOLD) {
      const std::size_t held = drop_crs(base + reader.begin, LINE_HOLD);
      line = std::string_view(base + reader.begin, held);
      reader.begin += LINE_HOLD;
      reader.skipping = true;
      ++reader.place;
      return true;
    }
    // The line goes on past what is read; it is searched again from its start,
    // which costs a second look only once a block.
    if (!fill(reader)) {
      char* const rest = reader.buffer.data() + reader.begin;
      const std::size_t rest_size = drop_crs(rest, reader.end - reader.begin);
      reader.begin = reader.end;
      if (rest_size == 0) return false;
      line = std::string_view(rest, rest_size);
      ++reader.place;
      return true;
    }
  }
}

std::string_view next_bytes(log_reader& reader) {
  if (reader.begin == reader.end && !fill(reader)) return {};
  const std::string_view bytes(reader.buffer.data() + reader.begin, reader.end - reader.begin);
  reader.begin = reader.end;
  return bytes;
}
