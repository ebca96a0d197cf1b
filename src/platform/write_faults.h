#pragma once

// Write failures on purpose, in the fuzz build only (file_write_fuzz.cpp): so
// that every path a full disk takes is run. Nothing else links this.

#include <cstdint>

// From now on, the `nth` low-level write (from 1) fails with ENOSPC, and so
// does every later one when `lasting`, as on a disk that stays full; 0 lets
// every write through. Counts from here.
void fail_write(std::uint64_t nth, bool lasting);

// Whether a write failed on purpose since the last fail_write.
bool write_failed_on_purpose();
