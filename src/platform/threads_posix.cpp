#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <new>

#include "platform/threads.h"

namespace {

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

// Once, before the first helper: every thread allocates from the one heap
// the run already has, for a heap of a thread's own reserves 64 MiB of
// address space, which a run under an address-space limit may not have.
void share_one_heap() {
#if defined(__GLIBC__)
  static const bool done = mallopt(M_ARENA_MAX, 1) != 0;
  (void)done;
#endif
}

}  // namespace

bool start_thread(thread_handle& thread, void (*body)(void*), void* context) {
  share_one_heap();
  auto* s = new (std::nothrow) start{body, context};
  if (s == nullptr) return false;
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) {
    delete s;
    return false;
  }
  pthread_t id;
  const bool started = pthread_attr_setstacksize(&attributes, HELPER_STACK) == 0 &&
                       pthread_create(&id, &attributes, run_body, s) == 0;
  pthread_attr_destroy(&attributes);
  if (!started) {
    delete s;
    return false;
  }
  thread.value = static_cast<std::uintptr_t>(id);
  return true;
}

void join_thread(thread_handle& thread) {
  pthread_join(static_cast<pthread_t>(thread.value), nullptr);
  thread.value = 0;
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
