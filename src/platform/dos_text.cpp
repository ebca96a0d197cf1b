#include "platform/dos_text.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t READ_BLOCK = 128 * 1024;
constexpr std::size_t WRITE_BLOCK = 64 * 1024;
constexpr char CTRL_Z = 0x1A;

// Cuts a freshly read block at a Ctrl-Z and drops its CRs, in place. Gives the
// new length; `ended` turns true when a Ctrl-Z was found.
std::size_t clean_block(char* block, std::size_t size, bool& ended) {
  if (const void* z = std::memchr(block, CTRL_Z, size)) {
    size = static_cast<std::size_t>(static_cast<const char*>(z) - block);
    ended = true;
  }
  char* cr = static_cast<char*>(std::memchr(block, '\r', size));
  if (cr == nullptr) return size;
  char* out = cr;
  const char* in = cr + 1;
  const char* const stop = block + size;
  while (in < stop) {
    const char* next = static_cast<const char*>(std::memchr(in, '\r', stop - in));
    const char* run_end = next != nullptr ? next : stop;
    std::memmove(out, in, run_end - in);
    out += run_end - in;
    in = run_end + 1;
  }
  return static_cast<std::size_t>(out - block);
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
  reader.end += clean_block(reader.buffer.data() + reader.end, got, reader.at_end);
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
  std::size_t searched = reader.begin;
  for (;;) {
    const char* base = reader.buffer.data();
    if (const void* nl = std::memchr(base + searched, '\n', reader.end - searched)) {
      const auto stop = static_cast<std::size_t>(static_cast<const char*>(nl) - base);
      line = std::string_view(base + reader.begin, stop - reader.begin);
      reader.begin = stop + 1;
      return true;
    }
    searched = reader.end - reader.begin;  // fill moves the unread part to the front
    if (!fill(reader)) {
      if (reader.begin == reader.end) return false;
      line = std::string_view(reader.buffer.data() + reader.begin, reader.end - reader.begin);
      reader.begin = reader.end;
      return true;
    }
  }
}

void close_text_reader(text_reader& reader) {
  if (reader.file != nullptr) std::fclose(reader.file);
  reader.file = nullptr;
  reader.at_end = true;
}

bool read_text_file(const std::string& name, std::string& text) {
  std::FILE* file = open_unbuffered(name, "rb");
  if (file == nullptr) return false;
  text.clear();
  bool ended = false;
  bool first = true;
  while (!ended) {
    const std::size_t old_size = text.size();
    text.resize(old_size + READ_BLOCK);
    const std::size_t got = std::fread(text.data() + old_size, 1, READ_BLOCK, file);
    if (got == 0 && first && std::ferror(file)) {
      std::fclose(file);
      return false;
    }
    first = false;
    text.resize(old_size + clean_block(text.data() + old_size, got, ended));
    if (got == 0) ended = true;
  }
  std::fclose(file);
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
  if (writer.failed) return false;
  // Short texts, the usual case, are translated straight into the buffer: even
  // if every byte were a line feed they would fit twice over.
  if (writer.buffer.size() - writer.used >= 2 * text.size()) {
    char* out = writer.buffer.data() + writer.used;
    if (std::memchr(text.data(), '\n', text.size()) == nullptr) {
      std::memcpy(out, text.data(), text.size());
      writer.used += text.size();
      return true;
    }
    for (const char c : text) {
      if (c == '\n') *out++ = '\r';
      *out++ = c;
    }
    writer.used = static_cast<std::size_t>(out - writer.buffer.data());
    return true;
  }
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

bool write_text_char(text_writer& writer, char c) {
  if (c == '\n')
    put_bytes(writer, "\r\n", 2);
  else
    put_bytes(writer, &c, 1);
  return !writer.failed;
}

bool close_text_writer(text_writer& writer) {
  if (writer.file == nullptr) return !writer.failed;
  flush(writer);
  if (std::fclose(writer.file) != 0) writer.failed = true;
  writer.file = nullptr;
  return !writer.failed;
}

void remove_file(const std::string& name) { std::remove(name.c_str()); }
