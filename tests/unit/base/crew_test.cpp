#include "base/crew.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>

namespace {

struct tally {
  std::atomic<int> runs{0};
  std::mutex lock;
  std::set<std::thread::id> threads;
};

void count_run(void* context) {
  auto& t = *static_cast<tally*>(context);
  {
    const std::lock_guard<std::mutex> hold(t.lock);
    t.threads.insert(std::this_thread::get_id());
  }
  // Long enough that a helper which had not waited its turn would be seen.
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ++t.runs;
}

}  // namespace

TEST(crew_test, runs_each_job_once_on_every_helper_and_finish_waits_for_all) {
  crew helpers(3);
  ASSERT_EQ(helpers.size(), 3);
  for (int job = 0; job < 3; ++job) {
    tally t;
    helpers.start(count_run, &t);
    helpers.finish();
    EXPECT_EQ(t.runs.load(), 3) << "job " << job;
    EXPECT_EQ(t.threads.size(), 3u);
    EXPECT_EQ(t.threads.count(std::this_thread::get_id()), 0u);
  }
  // Stopped, the crew has no helpers left and runs no job.
  helpers.stop();
  EXPECT_EQ(helpers.size(), 0);
  tally after;
  helpers.start(count_run, &after);
  helpers.finish();
  EXPECT_EQ(after.runs.load(), 0);
}

TEST(crew_test, without_helpers_a_job_runs_nowhere) {
  crew none(0);
  EXPECT_EQ(none.size(), 0);
  tally t;
  none.start(count_run, &t);
  none.finish();
  EXPECT_EQ(t.runs.load(), 0);
}
