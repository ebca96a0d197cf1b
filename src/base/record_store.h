#pragma once

#include <cassert>
#include <cstddef>
#include <cstring>
#include <memory>
#include <utility>

#include "base/entry_record.h"

// A band's records in one block of memory that is never zeroed: a page of
// it costs nothing until a record is put there. The block is the store's own,
// or a slice of a record_room.
class record_store {
 public:
  record_store() = default;
  record_store(const record_store&) = delete;
  record_store& operator=(const record_store&) = delete;
  record_store(record_store&& other) noexcept { *this = std::move(other); }
  record_store& operator=(record_store&& other) noexcept {
    owned_ = std::move(other.owned_);
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
    return *this;
  }

  std::size_t size() const { return size_; }
  std::size_t capacity() const { return capacity_; }
  bool empty() const { return size_ == 0; }
  entry_record* data() { return data_; }
  const entry_record* data() const { return data_; }
  entry_record& operator[](std::size_t i) { return data_[i]; }
  const entry_record& operator[](std::size_t i) const { return data_[i]; }
  const entry_record* begin() const { return data_; }
  const entry_record* end() const { return data_ + size_; }

  // Capacity for `wanted` records in all, the ones held kept.
  void reserve(std::size_t wanted) {
    if (wanted <= capacity_) return;
    std::unique_ptr<entry_record[]> grown(new entry_record[wanted]);
    if (size_ > 0) std::memcpy(grown.get(), data_, size_ * sizeof(entry_record));
    owned_ = std::move(grown);
    data_ = owned_.get();
    capacity_ = wanted;
  }
  // Moves the records held into `room`, which `capacity` records fit and which
  // outlives the store: memory the store does not own.
  void move_into(entry_record* room, std::size_t capacity) {
    assert(capacity >= size_);
    if (size_ > 0) std::memcpy(room, data_, size_ * sizeof(entry_record));
    owned_.reset();
    data_ = room;
    capacity_ = capacity;
  }
  // Within the capacity.
  void push_back(const entry_record& r) {
    assert(size_ < capacity_);
    data_[size_++] = r;
  }
  void clear() { size_ = 0; }

 private:
  std::unique_ptr<entry_record[]> owned_;  // null where the records stand in a room
  entry_record* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};
