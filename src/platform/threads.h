#pragma once

// Threads as the run starts them: few, with small stacks, so that the
// helpers cost the address space of a few buffers and not of the system's
// default stacks. Each platform implements this in its own file.

#include <cstddef>
#include <cstdint>

// Room for a helper's stack: its jobs keep their buffers on the heap but one
// of 16 KiB, and call no deeper than a sheet is built.
inline constexpr std::size_t HELPER_STACK = 256 * 1024;

struct thread_handle {
  std::uintptr_t value = 0;
  void* stack = nullptr;  // where the platform gives it back itself
};

// Starts `body(context)` on a new thread with a stack of HELPER_STACK; false
// when the system gives no thread (or no memory for one).
bool start_thread(thread_handle& thread, void (*body)(void*), void* context);

// Waits until the thread has ended.
void join_thread(thread_handle& thread);

// How many cores this process may run on (its affinity mask); at least 1.
int usable_cores();
