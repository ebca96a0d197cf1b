#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/threads.h"

// Helper threads started once, early in the run, and given one job after
// another: a thread new to the system may take a while to be scheduled, and
// started early that wait is over before there is work. Each job runs on
// every helper at once, beside the run's own thread.
class crew {
 public:
  // Starts up to `helpers` threads; fewer, or none, where threads cannot be had.
  explicit crew(int helpers);
  ~crew();
  crew(const crew&) = delete;
  crew& operator=(const crew&) = delete;

  // How many run; waits until they are all started.
  int size();

  // Runs `job(context)` on every helper and returns at once; the job must
  // catch what it throws. One job at a time: finish() ends it.
  void start(void (*job)(void*), void* context);
  // Waits until every helper has done the job under way, if any.
  void finish();
  // Finishes and ends the helpers. Memory given back while helper threads
  // live has every core that ran one flush its address cache, which waits on
  // a core the machine has lent elsewhere: the run stops its helpers first.
  void stop();

 private:
  // On the first helper: starts the others, so that the run's own thread
  // pays for one thread only.
  void start_others();
  void serve();
  static void first_body(void* self);
  static void other_body(void* self);

  std::mutex lock_;
  std::condition_variable changed_;
  void (*job_)(void*) = nullptr;
  void* context_ = nullptr;
  std::uint64_t jobs_ = 0;  // how many were started
  int busy_ = 0;            // helpers still at the last one
  bool stopping_ = false;
  bool all_started_ = false;
  int running_ = 0;
  std::vector<thread_handle> threads_;
};
