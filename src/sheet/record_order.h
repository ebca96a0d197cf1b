#pragma once

#include <cstddef>

#include "base/entry_record.h"

// Sorts `count` records in place; `spare` is room for as many more, whose
// bytes are lost.
void order_records(entry_record* records, std::size_t count, entry_record* spare);
