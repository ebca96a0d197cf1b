#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "base/band_file.h"
#include "base/band_table.h"

// The band files of a run by band row: the first rows of the band table, as
// many as the log's format knows. A view; the files live with the run.
class band_set {
 public:
  // Every row, or the first `count`; not explicit, so that the run's files
  // and a test's are a set as they stand.
  band_set(std::array<band_file, BAND_COUNT>& files, int count = BAND_COUNT)
      : files_(files.data(), static_cast<std::size_t>(count)) {}

  int count() const { return static_cast<int>(files_.size()); }
  band_file& operator[](int band) const { return files_[static_cast<std::size_t>(band)]; }
  band_file* begin() const { return files_.data(); }
  band_file* end() const { return files_.data() + files_.size(); }

 private:
  std::span<band_file> files_;
};
