#include "base/crew.h"

#include <new>
#include <system_error>

crew::crew(int helpers) {
  if (helpers <= 0) return;
  try {
    threads_.resize(static_cast<std::size_t>(helpers));
    threads_[0] = std::thread([this] {
      start_others();
      serve();
    });
  } catch (const std::system_error&) {
    threads_.clear();
  } catch (const std::bad_alloc&) {
    threads_.clear();
  }
}

void crew::start_others() {
  int running = 1;
  for (std::size_t h = 1; h < threads_.size(); ++h) {
    try {
      threads_[h] = std::thread([this] { serve(); });
      ++running;
    } catch (const std::system_error&) {
      // Fewer helpers then.
      break;
    } catch (const std::bad_alloc&) {
      break;
    }
  }
  {
    const std::lock_guard<std::mutex> hold(lock_);
    running_ = running;
    all_started_ = true;
  }
  changed_.notify_all();
}

int crew::size() {
  if (threads_.empty()) return 0;
  std::unique_lock<std::mutex> hold(lock_);
  changed_.wait(hold, [&] { return all_started_; });
  return running_;
}

crew::~crew() { stop(); }

void crew::stop() {
  const int running = size();
  if (running == 0) return;
  finish();
  {
    const std::lock_guard<std::mutex> hold(lock_);
    stopping_ = true;
  }
  changed_.notify_all();
  for (int h = 0; h < running; ++h) threads_[static_cast<std::size_t>(h)].join();
  threads_.clear();
}

void crew::start(void (*job)(void*), void* context) {
  const int running = size();
  if (running == 0) return;
  {
    const std::lock_guard<std::mutex> hold(lock_);
    job_ = job;
    context_ = context;
    busy_ = running;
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
