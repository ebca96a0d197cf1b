// The cores a process may use, as the affinity mask says, not the machine's.

#include <gtest/gtest.h>
#include <sched.h>

#include "platform/threads.h"

TEST(usable_cores, follows_the_affinity_mask) {
  cpu_set_t saved;
  ASSERT_EQ(sched_getaffinity(0, sizeof saved, &saved), 0);
  const int all = CPU_COUNT(&saved);
  EXPECT_EQ(usable_cores(), all);
  // Core 0 may lie outside the mask, and a mask without a usable core is refused, so take the
  // first one set.
  int first = 0;
  while (!CPU_ISSET(first, &saved)) ++first;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  EXPECT_EQ(usable_cores(), 1);
  // Without the old mask, later tests in this process would see one core.
  ASSERT_EQ(sched_setaffinity(0, sizeof saved, &saved), 0);
}

namespace {

void mark(void* flag) { *static_cast<bool*>(flag) = true; }

}  // namespace

TEST(start_thread, runs_the_body_and_joins) {
  bool ran = false;
  thread_handle thread;
  ASSERT_TRUE(start_thread(thread, mark, &ran));
  // ran is a plain bool, so it may be read only after the join.
  join_thread(thread);
  EXPECT_TRUE(ran);
}
