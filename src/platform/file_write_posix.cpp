#include <unistd.h>

#include "platform/file_write.h"

std::ptrdiff_t write_some(int fd, const char* bytes, std::size_t size) {
  return ::write(fd, bytes, size);
}
