#pragma once

#include <cstdint>
#include <vector>

#include "base/band_file.h"
#include "base/entry_record.h"

// Sorts the records of `from` into the first from.size() places of `sorted`.
// `spare` and `counts` are working storage that the caller keeps from band to
// band.
void order_records(const record_store& from, std::vector<entry_record>& sorted,
                   std::vector<entry_record>& spare, std::vector<std::uint32_t>& counts);
