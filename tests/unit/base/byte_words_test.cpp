#include "base/byte_words.h"

#include <gtest/gtest.h>

#include <string>

#include "base/entry_record.h"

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
    EXPECT_EQ(gather(text.data(), size), expected) << size;
  }
}

TEST(byte_words, marks_exactly_the_bytes_asked_for) {
  const std::uint64_t word = load("A B\x80 \xa0 C");
  EXPECT_EQ(bytes_equal_to(word, ' '), 0x0080008000008000u);  // bytes 1, 4 and 6
  EXPECT_EQ(first_marked(bytes_equal_to(word, ' ')), 1u);
  EXPECT_EQ(differing_bytes(word, word), 0u);
  EXPECT_EQ(first_marked(differing_bytes(load("ABCDEFGH"), load("ABCDEFXH"))), 6u);
}

TEST(may_hold_control_byte, finds_every_control_byte_and_no_text_as_one) {
  // One byte of every value at every place of entries of every length a
  // record holds, the rest letters: a byte below a blank or a DEL is always
  // found, printable ASCII never; bytes from 0x80 on may be taken for one.
  for (std::size_t size = 1; size <= RECORD_TEXT; ++size)
    for (std::size_t at = 0; at < size; ++at)
      for (int value = 0; value < 0x80; ++value) {
        std::string entry(size, 'Q');
        entry[at] = static_cast<char>(value);
        const bool control = value < 0x20 || value == 0x7F;
        EXPECT_EQ(may_hold_control_byte(record_of(entry)), control)
            << size << " " << at << " " << value;
      }
  // Shift_JIS beside a control byte: the control byte is still found.
  EXPECT_TRUE(may_hold_control_byte(record_of(std::string("\x82\xA0\x01", 3))));
  EXPECT_TRUE(may_hold_control_byte(record_of(std::string("\x01\x82\xA0", 3))));
}
