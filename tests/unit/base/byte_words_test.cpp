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

TEST(maybe_control_bytes, marks_every_control_byte_and_no_printable_ascii) {
  // Each byte value at each place among letters: a byte below a blank or a
  // DEL is marked where it stands; printable ASCII leaves the word unmarked.
  for (std::size_t at = 0; at < 8; ++at)
    for (int value = 0; value < 0x80; ++value) {
      std::string text(8, 'Q');
      text[at] = static_cast<char>(value);
      const bool control = value < 0x20 || value == 0x7F;
      const std::uint64_t marks = maybe_control_bytes(load(text.data()));
      // A control byte may mark the byte above it too; nothing else is marked.
      const std::uint64_t own = 0x80ULL << (8 * at);
      EXPECT_EQ(marks & own, control ? own : 0) << at << " " << value;
      EXPECT_EQ(marks & ~(own | own << 8), 0u) << at << " " << value;
      if (!control) {
        EXPECT_EQ(marks, 0u) << at << " " << value;
      }
    }
  // Bytes from 0x80 on are no control bytes.
  EXPECT_EQ(maybe_control_bytes(load("\x80\xA0\xFF\x82\x9F\xE0\xFC\xFE")), 0u);
}

TEST(marks_as_bits, puts_byte_i_at_bit_i) {
  // Every mask of high bits there is.
  for (std::uint64_t bits = 0; bits < 256; ++bits) {
    std::uint64_t mask = 0;
    for (std::size_t i = 0; i < 8; ++i)
      if ((bits >> i & 1) != 0) mask |= 0x80ULL << (8 * i);
    EXPECT_EQ(marks_as_bits(mask), bits) << bits;
  }
}

TEST(low_bits, sets_the_low_n_bits_and_low_bytes_the_low_n_bytes) {
  struct row {
    std::size_t n;
    std::uint64_t bits;
  };
  const row bit_rows[] = {
      {0, 0},      {1, 1}, {7, 0x7F}, {32, 0xFFFFFFFF}, {63, 0x7FFFFFFFFFFFFFFF},
      {64, ~0ULL},  // the whole word: no shift by 64
  };
  for (const row& r : bit_rows) EXPECT_EQ(low_bits(r.n), r.bits) << r.n;
  const row byte_rows[] = {
      {1, 0xFF}, {2, 0xFFFF}, {7, 0x00FFFFFFFFFFFFFF}, {8, ~0ULL},  // the whole word
  };
  for (const row& r : byte_rows) EXPECT_EQ(low_bytes(r.n), r.bits) << r.n;
}

TEST(reversed_low_bytes, reverses_the_first_n_bytes_and_drops_the_rest) {
  struct row {
    const char* text;
    std::size_t n;
    const char* reversed;  // eight bytes, zeros behind
  };
  const row rows[] = {
      {"ABCDEFGH", 8, "HGFEDCBA"},
      {"ABCDEFGH", 1, "A\0\0\0\0\0\0\0"},
      // What stands above the n bytes goes.
      {"ABCDEFGH", 3, "CBA\0\0\0\0\0"},
      {"QA1ABC\0\0", 6, "CBA1AQ\0\0"},
  };
  for (const row& r : rows)
    EXPECT_EQ(reversed_low_bytes(load(r.text), r.n), load(r.reversed)) << r.text << " " << r.n;
}

TEST(without_lowest, drops_the_lowest_set_bit) {
  struct row {
    std::uint64_t mask, without;
    bool more_than_one;
  };
  const row rows[] = {
      {0, 0, false},                                                           // nothing to drop
      {0x80, 0, false},       {0x8000000000000000, 0, false},                  // the top bit alone
      {0x8080, 0x8000, true}, {0x8000000000000080, 0x8000000000000000, true},  // the two ends
      {~0ULL, ~1ULL, true},
  };
  for (const row& r : rows) {
    EXPECT_EQ(without_lowest(r.mask), r.without) << r.mask;
    EXPECT_EQ(more_than_one_set(r.mask), r.more_than_one) << r.mask;
  }
}

TEST(run_starts, keeps_the_lowest_bit_of_each_run) {
  struct row {
    std::uint64_t bits, starts;
  };
  const row rows[] = {
      {0, 0},
      {0b1, 0b1},  // a run at bit 0 has no bit below it
      {0b0111'0110, 0b0001'0010},
      {0b1010'1010, 0b1010'1010},  // runs of one bit each
      {~0ULL, 1},                  // one run over the whole word
      {0xF000000000000000, 0x1000000000000000},
  };
  for (const row& r : rows) EXPECT_EQ(run_starts(r.bits), r.starts) << r.bits;
}
