#include <windows.h>

#include "platform/memory.h"

// Large pages need a privilege that a user's account seldom has: the table gets
// committed small pages, each zeroed on its first touch.
void* table_memory(std::size_t size) {
  return VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

void release_table_memory(void* at, std::size_t) {
  if (at != nullptr) VirtualFree(at, 0, MEM_RELEASE);
}
