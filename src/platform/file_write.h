#pragma once

// The system calls that write, rename and remove the run's files on POSIX, in
// a file of their own, so that a build may put others in their place: the
// fuzz build's and the test build's fail on purpose (platform/write_faults.h,
// file_write_faults.cpp).

#include <cstddef>

// write(2) at the file's position: the bytes stored, or -1 with errno set.
std::ptrdiff_t write_some(int fd, const char* bytes, std::size_t size);

// As write_some, for the record of a commit (append_record).
std::ptrdiff_t write_record_some(int fd, const char* bytes, std::size_t size);

// rename(2) and unlink(2): 0, or -1 with errno set.
int rename_some(const char* from, const char* to);
int unlink_some(const char* name);
