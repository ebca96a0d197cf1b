#include "platform/console.h"

#include <gtest/gtest.h>

namespace {

TEST(window_of_its_own, only_a_window_opened_for_it_that_it_reads_and_writes) {
  struct row {
    console_facts facts;
    bool waits;
  };
  const row rows[] = {
      // Explorer opened the window for the program: a double-click, a dropped file.
      {{1, true, true}, true},
      // Started from cmd or PowerShell, which share the console; a pipe adds another.
      {{2, true, true}, false},
      {{3, true, false}, false},
      // Its own window, but input or output redirected to a file or a pipe.
      {{1, false, true}, false},
      {{1, true, false}, false},
      // No console at all, or a platform whose terminal stays open.
      {{0, false, false}, false},
      {{0, true, true}, false},
  };
  for (const row& r : rows)
    EXPECT_EQ(window_of_its_own(r.facts), r.waits)
        << r.facts.processes << " " << r.facts.input_is_console << r.facts.output_is_console;
}

// Whatever the test runner's console, the run is never held nor taken for a
// double-click: ctest reads its output.
TEST(console_state, a_test_run_is_in_no_window_of_its_own) {
  EXPECT_FALSE(window_of_its_own(console_state()));
}

}  // namespace
