#include "platform/memory.h"

#include <gtest/gtest.h>

#include <cstddef>

TEST(table_memory, gives_zeroed_memory_that_holds_what_is_written) {
  // Less than a large page, more than one, and a size that ends inside one.
  for (const std::size_t size : {std::size_t{4096}, std::size_t{5} << 20, std::size_t{1920192}}) {
    auto* const bytes = static_cast<unsigned char*>(table_memory(size));
    ASSERT_NE(bytes, nullptr) << size;
    std::size_t nonzero = 0;
    for (std::size_t i = 0; i < size; i += 512) nonzero += bytes[i] != 0;
    EXPECT_EQ(bytes[size - 1], 0) << size;
    EXPECT_EQ(nonzero, 0U) << size;
    for (std::size_t i = 0; i < size; i += 4096) bytes[i] = static_cast<unsigned char>(i / 4096);
    bytes[size - 1] = 0xA5;
    for (std::size_t i = 0; i < size; i += 4096)
      ASSERT_EQ(bytes[i], static_cast<unsigned char>(i / 4096)) << size << " at " << i;
    EXPECT_EQ(bytes[size - 1], 0xA5) << size;
    release_table_memory(bytes, size);
  }
  release_table_memory(nullptr, 4096);  // nothing to give back
}
