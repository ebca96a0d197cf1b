#include "run/environment.h"

#include <gtest/gtest.h>

TEST(colour_wanted, only_where_it_shows_unless_forced_and_never_when_refused) {
  struct row {
    const char* no_color;
    const char* clicolor_force;
    const char* term;
    bool on_terminal;
    bool colour;
  };
  const row rows[] = {
      {nullptr, nullptr, "xterm", true, true},    // a terminal
      {nullptr, nullptr, "xterm", false, false},  // a pipe or a file
      {nullptr, "1", nullptr, false, true},       // forced
      {nullptr, "", nullptr, false, true},        // set and not 0 is forced
      {nullptr, "0", nullptr, true, true},        // 0 forces nothing either way
      {nullptr, "0", nullptr, false, false},
      {"1", "1", nullptr, true, false},     // NO_COLOR wins over everything
      {"", nullptr, nullptr, true, true},   // set but empty is not set
      {nullptr, "1", "dumb", true, false},  // so does a dumb terminal
      {nullptr, nullptr, "dumber", true, true},
  };
  for (const row& r : rows)
    EXPECT_EQ(colour_wanted({r.no_color, r.clicolor_force, r.term, r.on_terminal}), r.colour)
        << (r.no_color ? r.no_color : "-") << " " << (r.clicolor_force ? r.clicolor_force : "-")
        << " " << (r.term ? r.term : "-") << " " << r.on_terminal;
}

TEST(read_epoch, takes_seconds_as_decimal_digits_up_to_the_year_9999) {
  struct row {
    const char* value;
    std::optional<std::int64_t> seconds;
  };
  const row rows[] = {
      {"0", 0},
      {"1766188800", 1766188800},
      {"0001766188800", 1766188800},
      {"253402300799", 253402300799},  // 9999-12-31T23:59:59Z
      {"253402300800", {}},
      {"99999999999999999999999", {}},  // no overflow on the way
      {"", {}},
      {"-1", {}},
      {"+5", {}},
      {" 5", {}},
      {"1.5", {}},
      {"17e8", {}},
  };
  for (const row& r : rows) EXPECT_EQ(read_epoch(r.value), r.seconds) << '"' << r.value << '"';
}
