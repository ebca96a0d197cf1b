#pragma once

#include <cstddef>

#include "base/entry_record.h"

// Room for the records of full bands, `MAX_ENTRIES + 1` a slice, in one block of
// table memory: the bands of a large log then fill large pages, not small ones
// one fault at a time. The block is asked for at the first slice, so that a
// log whose bands never outgrow their first records costs nothing here. Owned
// by the run; it must outlive the bands whose records stand in it.
class record_room {
 public:
  record_room(std::size_t slices, std::size_t slice_records);
  record_room(const record_room&) = delete;
  record_room& operator=(const record_room&) = delete;
  ~record_room();

  // The next slice, or null when all are handed out or no block could be had.
  entry_record* take_slice();
  std::size_t slice_records() const { return slice_records_; }

 private:
  std::size_t slices_;
  std::size_t slice_records_;
  std::size_t taken_ = 0;
  entry_record* block_ = nullptr;
  bool asked_ = false;
};
