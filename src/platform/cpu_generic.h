#pragma once

// Any other architecture: the plain loops do all the comparing. Needs GCC or
// Clang, for the prefetch hint.

#include <cstddef>
#include <cstdint>

inline const char* wide_find_cr_or_lf(const char* at, const char*) { return at; }

inline std::size_t wide_blank_mask(const char*, std::size_t, std::uint64_t&) { return 0; }

inline void prefetch(const void* at) { __builtin_prefetch(at); }
