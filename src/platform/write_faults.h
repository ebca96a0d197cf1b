#pragma once

// Write, rename and remove failures on purpose, in the fuzz build only
// (file_write_fuzz.cpp): so that every path a full disk or a failed commit
// takes is run. Nothing else links this.

#include <cstdint>

// From now on, the `nth` low-level write (from 1) fails with ENOSPC, and so
// does every later one when `lasting`, as on a disk that stays full; 0 lets
// every write through. Counts from here.
void fail_write(std::uint64_t nth, bool lasting);

// From now on, the `nth` rename and the `nth` unlink (from 1; 0 for none)
// fail with EIO. Counts from here.
void fail_change(std::uint64_t nth_rename, std::uint64_t nth_unlink);

// Whether a write failed on purpose since the last fail_write.
bool write_failed_on_purpose();

// Whether a rename or an unlink failed on purpose since the last fail_change.
bool change_failed_on_purpose();
