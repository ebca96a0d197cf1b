#pragma once

#include <cstddef>

#include "base/entry_record.h"

// Sorts `count` records in place, with no memory beside them.
void order_records(entry_record* records, std::size_t count);
