#pragma once

// Any other architecture: the plain loops do all the comparing. Needs GCC or
// Clang, for the prefetch hint.

#include <cstddef>
#include <cstdint>

inline bool wide_find_cr_or_lf(const char*&, const char*) { return false; }

inline std::size_t wide_blank_mask(const char*, std::size_t, std::uint64_t&) { return 0; }

inline void prefetch(const void* at) { __builtin_prefetch(at); }
