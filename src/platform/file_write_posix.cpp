/*
 * Passes each call straight to the system: a write may store fewer bytes than asked, and errno
 * stays for the caller.
 */
#include <unistd.h>

#include <cstdio>

#include "platform/file_write.h"

std::ptrdiff_t write_some(int fd, const char* bytes, std::size_t size) {
  return ::write(fd, bytes, size);
}

std::ptrdiff_t write_record_some(int fd, const char* bytes, std::size_t size) {
  return ::write(fd, bytes, size);
}

int rename_some(const char* from, const char* to) { return std::rename(from, to); }

int unlink_some(const char* name) { return ::unlink(name); }
