#pragma once

// What the processor offers the hot loops beyond plain C++: compares of
// sixteen bytes at once, and a hint to fetch memory early. Each architecture
// implements this in a header of its own, picked by CMake, and inline, as the
// readers' loops must keep these in registers:
//
//   bool wide_find_cr_or_lf(const char*& at, const char* stop);
//     Moves `at` 16 bytes at a time: to the first CR or LF, and true; or to
//     where fewer than 16 bytes are left, and false; false, `at` unmoved,
//     where nothing is compared so.
//   std::size_t wide_blank_mask(const char* at, std::size_t size, std::uint64_t& mask);
//     Sets bit i of `mask` where byte i of the whole 16-byte steps of the
//     first `size` bytes is a blank: how many bytes it looked at, 0 where none.
//   void prefetch(const void* at);
//     Asks for the memory at `at` to be read ahead; no more than a hint.

#include TARVIK_CPU_HEADER
