/*
 * Runs one job at a time on helper threads that sleep in serve between jobs. start publishes a job
 * by raising jobs_ under lock_, each helper runs it once and lowers busy_, and finish waits for
 * zero. One condition variable serves start-up, new jobs, completion and stopping, which is why it
 * wakes all waiters. finish must come before the next start, which overwrites the job and busy_.
 */
#include "base/crew.h"

#include <new>

crew::crew(int helpers) {
  if (helpers <= 0) return;
  try {
    threads_.resize(static_cast<std::size_t>(helpers));
  } catch (const std::bad_alloc&) {
    return;
  }
  // The vector has its full size before any thread runs, so the first helper can fill in the other
  // handles without moving it.
  if (!start_thread(threads_[0], first_body, this)) threads_.clear();
}

void crew::first_body(void* self) {
  auto& c = *static_cast<crew*>(self);
  c.start_others();
  c.serve();
}

void crew::other_body(void* self) { static_cast<crew*>(self)->serve(); }

void crew::start_others() {
  int running = 1;
  // Fewer helpers where the system gives no more.
  while (running < static_cast<int>(threads_.size()) &&
         start_thread(threads_[static_cast<std::size_t>(running)], other_body, this))
    ++running;
  {
    const std::lock_guard<std::mutex> locked(lock_);
    running_ = running;
    all_started_ = true;
  }
  changed_.notify_all();
}

int crew::size() {
  if (threads_.empty()) return 0;
  std::unique_lock<std::mutex> locked(lock_);
  changed_.wait(locked, [&] { return all_started_; });
  return running_;
}

crew::~crew() { stop(); }

void crew::stop() {
  const int running = size();
  if (running == 0) return;
  // serve looks at stopping_ before it looks for a job, so a helper not yet awake would skip the
  // current one without this wait.
  finish();
  {
    const std::lock_guard<std::mutex> locked(lock_);
    stopping_ = true;
  }
  changed_.notify_all();
  for (int h = 0; h < running; ++h) join_thread(threads_[static_cast<std::size_t>(h)]);
  threads_.clear();
}

void crew::start(void (*job)(void*), void* context) {
  const int running = size();
  if (running == 0) return;
  {
    const std::lock_guard<std::mutex> locked(lock_);
    job_ = job;
    context_ = context;
    busy_ = running;
    ++jobs_;
  }
  changed_.notify_all();
}

void crew::finish() {
  std::unique_lock<std::mutex> locked(lock_);
  changed_.wait(locked, [&] { return busy_ == 0; });
}

void crew::serve() {
  std::uint64_t done = 0;
  std::unique_lock<std::mutex> locked(lock_);
  for (;;) {
    changed_.wait(locked, [&] { return stopping_ || jobs_ != done; });
    if (stopping_) return;
    // Remembering the number keeps a helper from running the same job twice.
    done = jobs_;
    void (*const job)(void*) = job_;
    void* const context = context_;
    // The job runs unlocked, or the helpers would take turns instead of working side by side.
    locked.unlock();
    job(context);
    locked.lock();
    if (--busy_ == 0) changed_.notify_all();
  }
}
