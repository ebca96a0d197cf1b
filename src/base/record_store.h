#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <utility>

#include "base/entry_record.h"

// A band's records in one block of memory that is never zeroed: a page of
// it costs nothing until a record is put there.
class record_store {
 public:
  record_store() = default;
  record_store(const record_store&) = delete;
  record_store& operator=(const record_store&) = delete;
  record_store(record_store&&) noexcept = default;
  record_store& operator=(record_store&&) noexcept = default;

  std::size_t size() const { return size_; }
  std::size_t capacity() const { return capacity_; }
  bool empty() const { return size_ == 0; }
  entry_record* data() { return data_.get(); }
  const entry_record* data() const { return data_.get(); }
  entry_record& operator[](std::size_t i) { return data_[i]; }
  const entry_record& operator[](std::size_t i) const { return data_[i]; }
  const entry_record* begin() const { return data_.get(); }
  const entry_record* end() const { return data_.get() + size_; }

  // Capacity for `wanted` records in all, the ones held kept.
  void reserve(std::size_t wanted) {
    if (wanted <= capacity_) return;
    std::unique_ptr<entry_record[]> grown(new entry_record[wanted]);
    if (size_ > 0) std::memcpy(grown.get(), data_.get(), size_ * sizeof(entry_record));
    data_ = std::move(grown);
    capacity_ = wanted;
  }
  // Within the capacity.
  void push_back(const entry_record& r) { data_[size_++] = r; }
  void clear() { size_ = 0; }

 private:
  std::unique_ptr<entry_record[]> data_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};
