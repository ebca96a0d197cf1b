#include <cstdlib>

#include "platform/memory.h"

// The browser's runtime has no large pages and grows its one memory as asked:
// the table is zeroed memory from the heap.
void* table_memory(std::size_t size) { return std::calloc(size, 1); }

void release_table_memory(void* at, std::size_t) { std::free(at); }
