#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/file.h"
#include "platform/file_write.h"

namespace {

// An inode number is unique only within one file system, so the device belongs to the identity.
file_identity identity_of(const struct stat& st) {
  return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

int fd(std::intptr_t handle) { return static_cast<int>(handle); }

// The reset to -1 makes a second call harmless: the number may by then belong to another open
// file.
void close_handle(std::intptr_t& handle) {
  if (handle >= 0) ::close(fd(handle));
  handle = -1;
}

// The reason for a FIFO or a device given as a file, which the system has no
// word of its own for: past every errno value.
constexpr int NOT_REGULAR = 1 << 24;

}  // namespace

std::uint32_t last_file_error_code() { return static_cast<std::uint32_t>(errno); }

std::string file_error_text(std::uint32_t code) {
  if (code == NOT_REGULAR) return "Not a regular file";
  return std::strerror(static_cast<int>(code));
}

std::string last_file_error() { return file_error_text(last_file_error_code()); }

std::uint64_t process_number() { return static_cast<std::uint64_t>(::getpid()); }

bool last_file_error_is_absence() { return errno == ENOENT || errno == ENOTDIR; }

std::vector<std::string> directory_names(const std::string& dir) {
  std::vector<std::string> names;
  // opendir finds nothing under an empty name, so that stands for the current folder.
  DIR* const d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return names;
  while (const dirent* entry = ::readdir(d)) names.emplace_back(entry->d_name);
  ::closedir(d);
  return names;
}

input_file::~input_file() { close_handle(handle); }

bool open_input(input_file& file, const std::string& name) {
  close_handle(file.handle);
  // Non-blocking, so that a FIFO under the log's name cannot hold the run.
  const int opened = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (opened < 0) return false;
  struct stat st;
  if (::fstat(opened, &st) != 0) {
    const int reason = errno;
    ::close(opened);
    errno = reason;
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(opened);
    errno = S_ISDIR(st.st_mode) ? EISDIR : NOT_REGULAR;
    return false;
  }
  ::fcntl(opened, F_SETFL, ::fcntl(opened, F_GETFL) & ~O_NONBLOCK);
  file.handle = opened;
  file.identity = identity_of(st);
  file.next_read = 0;
  return true;
}

bool lock_input(input_file& file, void (*busy)()) {
  if (::flock(fd(file.handle), LOCK_EX | LOCK_NB) == 0) return true;
  if (errno != EWOULDBLOCK) return false;
  busy();
  for (;;) {
    if (::flock(fd(file.handle), LOCK_EX) == 0) return true;
    if (errno != EINTR) return false;
  }
}

bool usable_output_dir(const std::string& dir) {
  struct stat st;
  if (::stat(dir.c_str(), &st) != 0) return false;
  if (!S_ISDIR(st.st_mode)) {
    errno = ENOTDIR;
    return false;
  }
  // Making a file in a folder takes both write and search permission.
  return ::access(dir.c_str(), W_OK | X_OK) == 0;
}

bool make_directory(const std::string& dir) { return ::mkdir(dir.c_str(), 0777) == 0; }

bool remove_directory(const std::string& dir) { return ::rmdir(dir.c_str()) == 0; }

folder_lock::~folder_lock() { close_handle(handle); }

// The lock is on the folder itself: it exists already, and the system lets it
// go with the process.
bool lock_output_dir(folder_lock& lock, const std::string& dir, void (*busy)()) {
  close_handle(lock.handle);
  const int opened = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (opened < 0) return false;
  lock.handle = opened;
  if (::flock(opened, LOCK_EX | LOCK_NB) == 0) return true;
  if (errno != EWOULDBLOCK) return false;
  busy();
  for (;;) {
    if (::flock(opened, LOCK_EX) == 0) return true;
    if (errno != EINTR) return false;
  }
}

// pread leaves the descriptor's own offset alone, so reads here do not disturb the place
// read_input keeps in next_read. Fewer bytes than asked may come; 0 means the end and -1 an error.
std::ptrdiff_t read_input_at(input_file& file, std::uint64_t offset, char* into, std::size_t size) {
  for (;;) {
    const ssize_t got = ::pread(fd(file.handle), into, size, static_cast<off_t>(offset));
    if (got >= 0 || errno != EINTR) return got;
  }
}

std::ptrdiff_t read_input(input_file& file, char* into, std::size_t size) {
  const std::ptrdiff_t got = read_input_at(file, file.next_read, into, size);
  if (got > 0) file.next_read += static_cast<std::uint64_t>(got);
  return got;
}

bool input_size(input_file& file, std::uint64_t& size) {
  struct stat st;
  if (::fstat(fd(file.handle), &st) != 0) return false;
  size = static_cast<std::uint64_t>(st.st_size);
  return true;
}

bool input_modified(input_file& file, std::int64_t& seconds) {
  struct stat st;
  if (::fstat(fd(file.handle), &st) != 0) return false;
  seconds = static_cast<std::int64_t>(st.st_mtime);
  return true;
}

output_file::~output_file() { close_handle(handle); }

namespace {

// What stands at `name`: false when something is there that is no file of
// this run's to replace (a link, a FIFO, the log itself), with its reason;
// else `found` says whether an old regular file is there.
bool look_at_output(const std::string& name, const input_file& log, bool& found) {
  struct stat st;
  found = false;
  if (::lstat(name.c_str(), &st) != 0) return errno == ENOENT;
  if (!S_ISREG(st.st_mode) || identity_of(st) == log.identity) {
    errno = S_ISDIR(st.st_mode) ? EISDIR : EPERM;
    return false;
  }
  found = true;
  return true;
}

}  // namespace

bool replaceable_output(const std::string& name, const input_file& log) {
  bool found;
  return look_at_output(name, log, found);
}

bool create_output(output_file& file, const std::string& name, const input_file& log) {
  close_handle(file.handle);
  // Exclusive and without following links: whatever stands at the name, or
  // appears there after the look below, is not ours to write.
  const auto create = [&name] {
    return ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  };
  // Nearly always the name is free: it is looked at only when it is not.
  int created = create();
  if (created < 0 && errno == EEXIST) {
    bool found;
    if (!look_at_output(name, log, found)) return false;
    if (found && !remove_file(name)) return false;
    created = create();
  }
  if (created < 0) return false;
  struct stat st;
  if (::fstat(created, &st) != 0) {
    ::close(created);
    return false;
  }
  file.handle = created;
  file.identity = identity_of(st);
  return true;
}

bool append_output(output_file& file, const char* bytes, std::size_t size) {
  while (size > 0) {
    const std::ptrdiff_t put = write_some(fd(file.handle), bytes, size);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    bytes += put;
    size -= static_cast<std::size_t>(put);
  }
  return true;
}

// Reports what the destructor would drop: some write errors show only at close. The handle is
// given up even then, and a file already closed counts as success.
bool close_output(output_file& file) {
  if (file.handle < 0) return true;
  const int closed = ::close(fd(file.handle));
  file.handle = -1;
  return closed == 0;
}

bool remove_output(output_file& file, const std::string& name) {
  struct stat st;
  close_handle(file.handle);
  if (!(file.identity == file_identity{}) && ::lstat(name.c_str(), &st) == 0 &&
      identity_of(st) == file.identity && unlink_some(name.c_str()) != 0 && errno != ENOENT)
    return false;
  file.identity = {};
  return true;
}

bool close_staged(output_file& file, const std::string& staged) {
  close_handle(file.handle);
  struct stat st;
  if (::lstat(staged.c_str(), &st) != 0) return false;
  if (!S_ISREG(st.st_mode) || !(identity_of(st) == file.identity) ||
      file.identity == file_identity{}) {
    errno = EPERM;
    return false;
  }
  return true;
}

bool append_record(output_file& file, const char* bytes, std::size_t size) {
  while (size > 0) {
    const std::ptrdiff_t put = write_record_some(fd(file.handle), bytes, size);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    bytes += put;
    size -= static_cast<std::size_t>(put);
  }
  return true;
}

bool regular_file_at(const std::string& name, file_identity& identity) {
  struct stat st;
  if (::lstat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  identity = identity_of(st);
  return true;
}

bool anything_at(const std::string& name) {
  struct stat st;
  return ::lstat(name.c_str(), &st) == 0;
}

// rename(2) replaces what stands at `to`; under the folder's lock nothing of
// this program's comes there between the look and the rename.
bool move_file(const std::string& from, const std::string& to) {
  if (anything_at(to)) {
    errno = EEXIST;
    return false;
  }
  return rename_some(from.c_str(), to.c_str()) == 0;
}

bool remove_file(const std::string& name) {
  return unlink_some(name.c_str()) == 0 || errno == ENOENT;
}

bool remove_old_output(const std::string& name, const input_file& log) {
  bool found;
  if (!look_at_output(name, log, found)) return false;
  return !found || remove_file(name);
}
