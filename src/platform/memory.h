#pragma once

#include <cstddef>

// Zeroed memory for a large table that is filled from its start, which the
// system may back with large pages: a first touch then brings in 2 MiB at a
// time instead of 4 KiB, one page fault for what would take some five hundred.
// Null when none can be had. Given back with release_table_memory and the same
// size.
void* table_memory(std::size_t size);
void release_table_memory(void* at, std::size_t size);
