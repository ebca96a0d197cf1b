// io_floor BLOB BASENAME
//
// The least any implementation must do for one tarvik run: read BASENAME.TXT once, write every
// band file, then empty and rewrite each of them as its sheet. The bytes come ready-made from
// the blob (see floor_blob.h), so the time left is I/O and system calls alone.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "floor_blob.h"

namespace {

// As the job reads: one block of this size at a time, whose pages stay in cache.
constexpr std::size_t read_buffer_bytes = std::size_t{64} << 10;

struct entry {
  std::string extension;
  std::string_view band_bytes;
  std::string_view sheet_bytes;
};

// Takes plain pointers so that nothing between the failing call and here can reset errno.
[[noreturn]] void fail(const char* action, const char* path) {
  const int error = errno;
  std::fprintf(stderr, "io_floor: %s %s: %s\n", action, path, std::strerror(error));
  std::exit(1);
}

[[noreturn]] void fail_format(const std::string& what) {
  std::fprintf(stderr, "io_floor: bad blob: %s\n", what.c_str());
  std::exit(1);
}

std::string_view next_line(std::string_view& rest) {
  const std::size_t end = rest.find('\n');
  if (end == std::string_view::npos) fail_format("index line without end");
  const std::string_view line = rest.substr(0, end);
  rest.remove_prefix(end + 1);
  return line;
}

std::size_t parse_size(std::string_view text) {
  std::size_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc{} || stop != end) fail_format("not a size: " + std::string(text));
  return value;
}

// Mapped rather than read: the floor should not pay a copy of the reference bytes that a
// real run would produce in memory anyway.
std::string_view map_file(const char* path) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) fail("open", path);
  struct stat info {};
  if (::fstat(fd, &info) != 0) fail("stat", path);
  const auto size = static_cast<std::size_t>(info.st_size);
  if (size == 0) fail_format("empty file");
  void* base = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  if (base == MAP_FAILED) fail("mmap", path);
  ::close(fd);
  return {static_cast<const char*>(base), size};
}

std::vector<entry> parse_blob(std::string_view blob) {
  if (next_line(blob) != bench::floor_blob_magic) fail_format("wrong first line");
  const std::size_t count = parse_size(next_line(blob));
  std::vector<entry> entries;
  std::vector<std::size_t> sizes;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string_view line = next_line(blob);
    const std::size_t first = line.find(' ');
    const std::size_t second = line.find(' ', first == line.npos ? line.size() : first + 1);
    if (first == line.npos || second == line.npos) fail_format("index line needs three fields");
    entries.push_back({std::string(line.substr(0, first)), {}, {}});
    sizes.push_back(parse_size(line.substr(first + 1, second - first - 1)));
    sizes.push_back(parse_size(line.substr(second + 1)));
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (blob.size() < sizes[2 * i] + sizes[2 * i + 1]) fail_format("payload shorter than index");
    entries[i].band_bytes = blob.substr(0, sizes[2 * i]);
    blob.remove_prefix(sizes[2 * i]);
    entries[i].sheet_bytes = blob.substr(0, sizes[2 * i + 1]);
    blob.remove_prefix(sizes[2 * i + 1]);
  }
  if (!blob.empty()) fail_format("payload longer than index");
  return entries;
}

std::size_t read_log(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) fail("open", path.c_str());
  // Left uninitialised: zeroing it would touch pages a short log never reaches.
  const auto buffer = std::make_unique_for_overwrite<char[]>(read_buffer_bytes);
  std::size_t total = 0;
  for (;;) {
    const ssize_t got = ::read(fd, buffer.get(), read_buffer_bytes);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) fail("read", path.c_str());
    if (got == 0) break;
    total += static_cast<std::size_t>(got);
  }
  ::close(fd);
  return total;
}

void write_file(const std::string& path, int flags, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | flags, 0666);
  if (fd < 0) fail("open", path.c_str());
  while (!bytes.empty()) {
    const ssize_t put = ::write(fd, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) fail("write", path.c_str());
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
  if (::close(fd) != 0) fail("close", path.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: io_floor BLOB BASENAME\n", stderr);
    return 2;
  }
  const std::vector<entry> entries = parse_blob(map_file(argv[1]));
  const std::string base = argv[2];
  if (read_log(base + ".TXT") == 0) fail_format("empty log");
  for (const entry& e : entries) {
    write_file(base + '.' + e.extension, O_CREAT | O_TRUNC, e.band_bytes);
  }
  for (const entry& e : entries) {
    write_file(base + '.' + e.extension, O_TRUNC, e.sheet_bytes);
  }
  return 0;
}
