#include "base/crew.h"

#include <new>
#include <system_error>

crew::crew(int helpers) {
  if (helpers <= 0) return;
  try {
    threads_.reserve(static_cast<std::size_t>(helpers));
    for (int h = 0; h < helpers; ++h) threads_.emplace_back([this] { serve(); });
  } catch (const std::system_error&) {
    // Fewer helpers then.
  } catch (const std::bad_alloc&) {
  }
}

crew::~crew() {
  finish();
  {
    const std::lock_guard<std::mutex> hold(lock_);
    stopping_ = true;
  }
  changed_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void crew::start(void (*job)(void*), void* context) {
  if (threads_.empty()) return;
  {
    const std::lock_guard<std::mutex> hold(lock_);
    job_ = job;
    context_ = context;
    busy_ = size();
    ++jobs_;
  }
  changed_.notify_all();
}

void crew::finish() {
  std::unique_lock<std::mutex> hold(lock_);
  changed_.wait(hold, [&] { return busy_ == 0; });
}

void crew::serve() {
  std::uint64_t done = 0;
  std::unique_lock<std::mutex> hold(lock_);
  for (;;) {
    changed_.wait(hold, [&] { return stopping_ || jobs_ != done; });
    if (stopping_) return;
    done = jobs_;
    void (*const job)(void*) = job_;
    void* const context = context_;
    hold.unlock();
    job(context);
    hold.lock();
    if (--busy_ == 0) changed_.notify_all();
  }
}
