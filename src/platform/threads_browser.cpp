#include "platform/threads.h"

// A page's program runs on one thread: a browser shares memory between
// workers only for pages served with cross-origin isolation, which a page
// opened from disk never has. With one core and no thread to start, the run
// does all of its work itself.

bool start_thread(thread_handle&, void (*)(void*), void*) { return false; }

void join_thread(thread_handle& thread) { thread.value = 0; }

int usable_cores() { return 1; }
