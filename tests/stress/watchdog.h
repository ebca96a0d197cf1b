#pragma once

// A watchdog for the stress tests: ends the process when no round of the
// test ends for a while, so that a hand-off lost between threads is a red
// test and never a hung CI; and the time budget TARVIK_STRESS_SECONDS sets.

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace stress {

// Ends the process when `beat` is not called for `patience`.
class watchdog {
 public:
  explicit watchdog(std::chrono::seconds patience)
      : patience_(patience), thread_([this] { watch(); }) {}
  ~watchdog() {
    {
      const std::lock_guard<std::mutex> hold(lock_);
      done_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }
  void beat(const std::string& doing) {
    const std::lock_guard<std::mutex> hold(lock_);
    ++beats_;
    doing_ = doing;
  }

 private:
  void watch() {
    std::unique_lock<std::mutex> hold(lock_);
    for (;;) {
      const unsigned long long seen = beats_;
      if (changed_.wait_for(hold, patience_, [&] { return done_ || beats_ != seen; })) {
        if (done_) return;
        continue;
      }
      std::fprintf(stderr, "watchdog: no round ended for %lld s; the last began: %s\n",
                   static_cast<long long>(patience_.count()), doing_.c_str());
      std::fflush(stderr);
      std::_Exit(1);
    }
  }

  const std::chrono::seconds patience_;
  std::mutex lock_;
  std::condition_variable changed_;
  unsigned long long beats_ = 0;
  std::string doing_ = "nothing yet";
  bool done_ = false;
  std::thread thread_;
};

inline std::chrono::seconds budget() {
  const char* const value = std::getenv("TARVIK_STRESS_SECONDS");
  const long seconds = value != nullptr ? std::strtol(value, nullptr, 10) : 0;
  return std::chrono::seconds(seconds > 0 ? seconds : 20);
}

}  // namespace stress
