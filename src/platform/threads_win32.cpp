/*
 * Starts and joins helper threads through the Win32 API and counts the cores open to the process.
 * start_thread passes body and context in a heap block that run_body frees; join_thread must then
 * be called once, as it closes the handle.
 */
#include <windows.h>

#include <new>

#include "platform/threads.h"

namespace {

struct start {
  void (*body)(void*);
  void* context;
};

DWORD WINAPI run_body(LPVOID arg) {
  // Copied and freed first, so the block is gone however long the body runs.
  const start s = *static_cast<start*>(arg);
  delete static_cast<start*>(arg);
  s.body(s.context);
  return 0;
}

}  // namespace

bool start_thread(thread_handle& thread, void (*body)(void*), void* context) {
  auto* s = new (std::nothrow) start{body, context};
  if (s == nullptr) return false;
  // The size is what is reserved, not only what is committed at first.
  HANDLE h =
      CreateThread(nullptr, HELPER_STACK, run_body, s, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  if (h == nullptr) {
    // No thread took the block over, so it is freed here.
    delete s;
    return false;
  }
  thread.value = reinterpret_cast<std::uintptr_t>(h);
  return true;
}

void join_thread(thread_handle& thread) {
  HANDLE h = reinterpret_cast<HANDLE>(thread.value);
  WaitForSingleObject(h, INFINITE);
  CloseHandle(h);
  thread.value = 0;
}

int usable_cores() {
  DWORD_PTR process = 0, system = 0;
  if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0) {
    int count = 0;
    // Each round clears the lowest set bit: a mask of binary 1011 takes three rounds.
    for (; process != 0; process &= process - 1) ++count;
    return count;
  }
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  return info.dwNumberOfProcessors > 0 ? static_cast<int>(info.dwNumberOfProcessors) : 1;
}
