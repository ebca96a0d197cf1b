#include <pthread.h>
#include <sched.h>
#include <sys/mman.h>
#include <unistd.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <new>

#include "platform/threads.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define TARVIK_SANITIZED_THREADS 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TARVIK_SANITIZED_THREADS 1
#endif

namespace {

// A sanitizer keeps much of its own on every thread's stack, and refuses a
// stack smaller than it needs.
#if defined(TARVIK_SANITIZED_THREADS)
constexpr std::size_t STACK = 8 * 1024 * 1024;
#else
constexpr std::size_t STACK = HELPER_STACK;
#endif

struct start {
  void (*body)(void*);
  void* context;
};

void* run_body(void* arg) {
  const start s = *static_cast<start*>(arg);
  delete static_cast<start*>(arg);
  s.body(s.context);
  return nullptr;
}

// Once, before the first helper. Every thread allocates from the one heap
// the run already has, for a heap of a thread's own reserves 64 MiB of
// address space, which a run under an address-space limit may not have.
// And a large block always comes from the system and goes back to it when
// freed, rather than from the heap once a first one was freed: what the
// helpers had is then free again for a run that goes on alone.
void tune_heap() {
#if defined(__GLIBC__)
  static const bool done =
      mallopt(M_ARENA_MAX, 1) != 0 && mallopt(M_MMAP_THRESHOLD, 128 * 1024) != 0;
  (void)done;
#endif
}

// A stack of the run's own, with a page below it that faults: the system
// would keep a stack it made in a cache of its own after the thread ends,
// and the address space would not come back for the run's own reading.
constexpr std::size_t GUARD = 64 * 1024;

void* map_stack() {
  void* const block =
      mmap(nullptr, GUARD + STACK, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (block == MAP_FAILED) return nullptr;
  if (mprotect(block, GUARD, PROT_NONE) != 0) {
    munmap(block, GUARD + STACK);
    return nullptr;
  }
  return block;
}

}  // namespace

bool start_thread(thread_handle& thread, void (*body)(void*), void* context) {
  tune_heap();
  auto* s = new (std::nothrow) start{body, context};
  if (s == nullptr) return false;
  void* const stack = map_stack();
  pthread_attr_t attributes;
  bool started = false;
  if (stack != nullptr && pthread_attr_init(&attributes) == 0) {
    pthread_t id;
    started = pthread_attr_setstack(&attributes, static_cast<char*>(stack) + GUARD, STACK) == 0 &&
              pthread_create(&id, &attributes, run_body, s) == 0;
    pthread_attr_destroy(&attributes);
    if (started) thread.value = static_cast<std::uintptr_t>(id);
  }
  if (!started) {
    delete s;
    if (stack != nullptr) munmap(stack, GUARD + STACK);
    return false;
  }
  thread.stack = stack;
  return true;
}

void join_thread(thread_handle& thread) {
  pthread_join(static_cast<pthread_t>(thread.value), nullptr);
  munmap(thread.stack, GUARD + STACK);
  thread.value = 0;
  thread.stack = nullptr;
}

int usable_cores() {
#if defined(__linux__)
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int count = CPU_COUNT(&set);
    if (count > 0) return count;
  }
#endif
  const long online = sysconf(_SC_NPROCESSORS_ONLN);
  return online > 0 ? static_cast<int>(online) : 1;
}
