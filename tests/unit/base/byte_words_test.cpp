/*
 * Checks the helpers that treat eight bytes of text as one 64-bit word: swapping, loading,
 * gathering short texts and marking bytes. Marks are the top bit of each byte found.
 */
#include "base/byte_words.h"

#include <gtest/gtest.h>

#include <string>

using namespace byte_words;

TEST(byte_words, swaps_and_loads_in_text_order) {
  EXPECT_EQ(byte_swap(std::uint64_t{0x0102030405060708}), 0x0807060504030201u);
  EXPECT_EQ(byte_swap(std::uint32_t{0x01020304}), 0x04030201u);
  // Byte 0 of the text is the low byte of the word.
  EXPECT_EQ(load("ABCDEFGH") & 0xFF, static_cast<std::uint64_t>('A'));
}

TEST(byte_words, gathers_short_texts_without_their_neighbours) {
  const std::string text = "ABCDEFGH";
  for (std::size_t size = 1; size <= 8; ++size) {
    std::uint64_t expected = 0;
    for (std::size_t i = 0; i < size; ++i)
      expected |= static_cast<std::uint64_t>(static_cast<unsigned char>(text[i])) << (8 * i);
    // For size 3 this is 0x434241; a "D" read along with it would show up in byte 3.
    EXPECT_EQ(gather(text.data(), size), expected) << size;
  }
}

TEST(byte_words, marks_exactly_the_bytes_asked_for) {
  // 0xA0 is a blank with its top bit set and 0x80 is that bit alone, so neither may be marked.
  const std::uint64_t word = load("A B\x80 \xa0 C");
  EXPECT_EQ(bytes_equal_to(word, ' '), 0x0080008000008000u);  // bytes 1, 4 and 6
  EXPECT_EQ(first_marked(bytes_equal_to(word, ' ')), 1u);
  EXPECT_EQ(differing_bytes(word, word), 0u);
  EXPECT_EQ(first_marked(differing_bytes(load("ABCDEFGH"), load("ABCDEFXH"))), 6u);
}
