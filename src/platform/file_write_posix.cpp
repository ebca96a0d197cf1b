#include <unistd.h>

#include "platform/file_write.h"

std::ptrdiff_t write_some(int fd, const char* bytes, std::size_t size, std::int64_t offset) {
  if (offset < 0) return ::write(fd, bytes, size);
  return ::pwrite(fd, bytes, size, static_cast<off_t>(offset));
}
