#include <sys/mman.h>

#include <cstdint>

#include "platform/memory.h"

namespace {

// The large page of x86-64 and of most ARM kernels.
constexpr std::size_t LARGE_PAGE = 2 * 1024 * 1024;

std::size_t whole_large_pages(std::size_t size) {
  return (size + LARGE_PAGE - 1) / LARGE_PAGE * LARGE_PAGE;
}

}  // namespace

void* table_memory(std::size_t size) {
  const std::size_t kept = whole_large_pages(size);
  // A large page must start on its own boundary: a page's worth more is mapped,
  // and what stands before and after the aligned part is given back at once.
  const std::size_t mapped = kept + LARGE_PAGE;
  void* const block =
      mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (block == MAP_FAILED) return nullptr;
  char* const start = static_cast<char*>(block);
  const std::size_t before =
      (LARGE_PAGE - reinterpret_cast<std::uintptr_t>(start) % LARGE_PAGE) % LARGE_PAGE;
  char* const at = start + before;
  if (before > 0) munmap(start, before);
  if (mapped - before > kept) munmap(at + kept, mapped - before - kept);
#ifdef MADV_HUGEPAGE
  // Only a hint: where large pages are off, the table gets small ones.
  madvise(at, kept, MADV_HUGEPAGE);
#endif
  return at;
}

void release_table_memory(void* at, std::size_t size) {
  if (at != nullptr) munmap(at, whole_large_pages(size));
}
