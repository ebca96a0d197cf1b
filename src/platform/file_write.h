#pragma once

// The one system call every byte of a POSIX file write goes through, in a file
// of its own, so that a build may put another in its place: the fuzz build's
// fails on purpose (platform/write_faults.h).

#include <cstddef>

// write(2) at the file's position: the bytes stored, or -1 with errno set.
std::ptrdiff_t write_some(int fd, const char* bytes, std::size_t size);
