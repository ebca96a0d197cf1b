/*
 * Hands out equal slices of one block, which is allocated at the first request and released whole
 * with the room.
 */
#include "base/record_room.h"

#include "platform/memory.h"

record_room::record_room(std::size_t slices, std::size_t slice_records)
    : slices_(slices), slice_records_(slice_records) {}

record_room::~record_room() {
  release_table_memory(block_, slices_ * slice_records_ * sizeof(entry_record));
}

entry_record* record_room::take_slice() {
  if (!asked_) {
    // Set before the attempt, so a failed allocation is not tried again.
    asked_ = true;
    block_ =
        static_cast<entry_record*>(table_memory(slices_ * slice_records_ * sizeof(entry_record)));
  }
  if (block_ == nullptr || taken_ == slices_) return nullptr;
  return block_ + slice_records_ * taken_++;
}
