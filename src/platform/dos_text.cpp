#include "platform/dos_text.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

constexpr std::size_t READ_BLOCK = 128 * 1024;
constexpr std::size_t WRITE_BLOCK = 64 * 1024;
constexpr char CTRL_Z = 0x1A;
constexpr std::size_t MAX_HINT = 16 * 1024 * 1024;

// Cuts a freshly read block at a Ctrl-Z. Gives the new length; `ended` turns
// true when a Ctrl-Z was found.
std::size_t cut_at_ctrl_z(const char* block, std::size_t size, bool& ended) {
  if (const void* z = std::memchr(block, CTRL_Z, size)) {
    ended = true;
    return static_cast<std::size_t>(static_cast<const char*>(z) - block);
  }
  return size;
}

// Drops the CRs of one line in place. Lines are cut at their line feed first:
// a CR is never a line feed, so this gives the same lines as dropping every CR
// of the file before cutting, at the cost of one short search per line.
std::size_t drop_crs(char* line, std::size_t size) {
  char* cr = static_cast<char*>(std::memchr(line, '\r', size));
  if (cr == nullptr) return size;
  char* out = cr;
  for (const char* in = cr + 1; in < line + size; ++in)
    if (*in != '\r') *out++ = *in;
  return static_cast<std::size_t>(out - line);
}

// The first CR or LF at or after `at`, or `stop`.
const char* find_cr_or_lf(const char* at, const char* stop) {
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  for (; stop - at >= 16; at += 16) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const int hits =
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(chunk, cr), _mm_cmpeq_epi8(chunk, lf)));
    if (hits != 0) return at + std::countr_zero(static_cast<unsigned>(hits));
  }
#endif
  while (at < stop && *at != '\r' && *at != '\n') ++at;
  return at;
}

// The line feed that ends the line starting at `line`, or null when none
// stands before `stop`. When found, the line's CRs are dropped in place and
// `size` is what is left of it. Nearly every line has no CR or one right
// before its line feed: one scan finds both.
char* find_line_end(char* line, char* stop, std::size_t& size) {
  char* const hit = const_cast<char*>(find_cr_or_lf(line, stop));
  if (hit == stop) return nullptr;
  if (*hit == '\n') {
    size = static_cast<std::size_t>(hit - line);
    return hit;
  }
  if (hit + 1 < stop && hit[1] == '\n') {
    size = static_cast<std::size_t>(hit - line);
    return hit + 1;
  }
  auto* nl = static_cast<char*>(std::memchr(hit, '\n', static_cast<std::size_t>(stop - hit)));
  if (nl == nullptr) return nullptr;
  size = static_cast<std::size_t>(hit - line) + drop_crs(hit, static_cast<std::size_t>(nl - hit));
  return nl;
}

// Reads more of the file behind what is still unread; false when nothing came.
bool fill(text_reader& reader) {
  if (reader.at_end) return false;
  if (reader.begin > 0) {
    std::memmove(reader.buffer.data(), reader.buffer.data() + reader.begin,
                 reader.end - reader.begin);
    reader.end -= reader.begin;
    reader.begin = 0;
  }
  if (reader.end == reader.buffer.size()) reader.buffer.resize(reader.buffer.size() * 2);
  const std::size_t got = std::fread(reader.buffer.data() + reader.end, 1,
                                     reader.buffer.size() - reader.end, reader.file);
  if (got == 0) {
    // A read error ends the text as the end of the file does.
    reader.at_end = true;
    return false;
  }
  reader.end += cut_at_ctrl_z(reader.buffer.data() + reader.end, got, reader.at_end);
  return true;
}

bool flush(text_writer& writer) {
  if (writer.used > 0 && !writer.failed &&
      std::fwrite(writer.buffer.data(), 1, writer.used, writer.file) != writer.used)
    writer.failed = true;
  writer.used = 0;
  return !writer.failed;
}

bool put_bytes(text_writer& writer, const char* bytes, std::size_t size) {
  while (size > 0) {
    if (writer.used == writer.buffer.size() && !flush(writer)) return false;
    const std::size_t room = std::min(size, writer.buffer.size() - writer.used);
    std::memcpy(writer.buffer.data() + writer.used, bytes, room);
    writer.used += room;
    bytes += room;
    size -= room;
  }
  return true;
}

std::FILE* open_unbuffered(const std::string& name, const char* mode) {
  std::FILE* file = std::fopen(name.c_str(), mode);
  // The reader and writer keep their own large buffers; a second one in stdio
  // would only copy every byte once more.
  if (file != nullptr) std::setvbuf(file, nullptr, _IONBF, 0);
  return file;
}

}  // namespace

text_reader::~text_reader() {
  if (file != nullptr) std::fclose(file);
}

bool open_text_reader(text_reader& reader, const std::string& name) {
  reader.file = open_unbuffered(name, "rb");
  if (reader.file == nullptr) return false;
  reader.buffer.resize(READ_BLOCK);
  reader.begin = reader.end = 0;
  reader.at_end = false;
  if (!fill(reader) && std::ferror(reader.file)) {
    std::fclose(reader.file);
    reader.file = nullptr;
    return false;
  }
  return true;
}

bool read_text_line(text_reader& reader, std::string_view& line) {
  for (;;) {
    char* const base = reader.buffer.data();
    std::size_t size = 0;
    if (char* nl = find_line_end(base + reader.begin, base + reader.end, size)) {
      line = std::string_view(base + reader.begin, size);
      reader.begin = static_cast<std::size_t>(nl - base) + 1;
      return true;
    }
    // The line goes on past what is read; it is searched again from its start,
    // which costs a second look only once a block.
    if (!fill(reader)) {
      char* const rest = reader.buffer.data() + reader.begin;
      const std::size_t size = drop_crs(rest, reader.end - reader.begin);
      reader.begin = reader.end;
      // A last line of nothing but CRs is no line at all.
      if (size == 0) return false;
      line = std::string_view(rest, size);
      return true;
    }
  }
}

void close_text_reader(text_reader& reader) {
  if (reader.file != nullptr) std::fclose(reader.file);
  reader.file = nullptr;
  reader.at_end = true;
}

bool read_text_lines(const std::string& name, text_lines& text) {
  std::FILE* file = open_unbuffered(name, "rb");
  if (file == nullptr) return false;
  // One read of the whole file where its size is known; a file that grows
  // meanwhile, or has no size, is read on in blocks.
  std::size_t capacity = READ_BLOCK;
  if (std::fseek(file, 0, SEEK_END) == 0) {
    const long size = std::ftell(file);
    // The hint is capped: what a directory or a device reports is no size.
    if (size >= 0) capacity = std::min<std::size_t>(static_cast<std::size_t>(size) + 1, MAX_HINT);
    std::rewind(file);
  }
  if (text.bytes.size() < capacity) text.bytes.resize(capacity);
  text.lines.clear();
  std::size_t size = 0;
  bool ended = false;
  for (bool first = true; !ended; first = false) {
    if (size == text.bytes.size()) text.bytes.resize(text.bytes.size() * 2);
    const std::size_t got = std::fread(text.bytes.data() + size, 1, text.bytes.size() - size, file);
    if (got == 0) {
      // A file that cannot be read at all (a directory) is not taken for an
      // empty one; a later read error ends the text.
      if (first && std::ferror(file)) {
        std::fclose(file);
        return false;
      }
      break;
    }
    size += cut_at_ctrl_z(text.bytes.data() + size, got, ended);
  }
  std::fclose(file);

  char* at = text.bytes.data();
  char* const stop = at + size;
  while (at < stop) {
    std::size_t line_size = 0;
    char* nl = find_line_end(at, stop, line_size);
    if (nl == nullptr) {
      const std::size_t rest = drop_crs(at, static_cast<std::size_t>(stop - at));
      if (rest > 0) text.lines.emplace_back(at, rest);
      break;
    }
    text.lines.emplace_back(at, line_size);
    at = nl + 1;
  }
  return true;
}

text_writer::~text_writer() {
  if (file == nullptr) return;
  flush(*this);
  std::fclose(file);
}

bool create_text_writer(text_writer& writer, const std::string& name) {
  writer.file = open_unbuffered(name, "wb");
  if (writer.file == nullptr) return false;
  writer.buffer.resize(WRITE_BLOCK);
  writer.used = 0;
  writer.failed = false;
  return true;
}

bool write_text(text_writer& writer, std::string_view text) {
  // Headings, line breaks, header and footer: a few bytes each, and the only
  // writes that hold line feeds.
  if (writer.failed) return false;
  if (text.empty()) return true;
  const char* bytes = text.data();
  std::size_t size = text.size();
  while (size > 0 && !writer.failed) {
    const void* nl = std::memchr(bytes, '\n', size);
    const std::size_t run =
        nl != nullptr ? static_cast<std::size_t>(static_cast<const char*>(nl) - bytes) : size;
    if (!put_bytes(writer, bytes, run)) break;
    if (nl == nullptr) break;
    put_bytes(writer, "\r\n", 2);
    bytes += run + 1;
    size -= run + 1;
  }
  return !writer.failed;
}

char* reserve_text_run(text_writer& writer, std::size_t size) {
  if (writer.buffer.size() - writer.used < size) {
    if (!flush(writer)) return nullptr;
    if (writer.buffer.size() < size) writer.buffer.resize(size);
  }
  return writer.failed ? nullptr : writer.buffer.data() + writer.used;
}

void commit_text_run(text_writer& writer, std::size_t used) { writer.used += used; }

void commit_text_line(text_writer& writer, std::size_t used) {
  char* const end = writer.buffer.data() + writer.used + used;
  end[0] = '\r';
  end[1] = '\n';
  writer.used += used + 2;
}

bool close_text_writer(text_writer& writer) {
  if (writer.file == nullptr) return !writer.failed;
  flush(writer);
  if (std::fclose(writer.file) != 0) writer.failed = true;
  writer.file = nullptr;
  return !writer.failed;
}

void remove_file(const std::string& name) { std::remove(name.c_str()); }
