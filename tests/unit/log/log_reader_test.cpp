#include "log/log_reader.h"

#include <gtest/gtest.h>

#include "unit_support.h"

namespace {

using log_reader_test = in_fresh_dir;

std::vector<std::string> lines_of(const std::string& name) {
  input_file file;
  EXPECT_TRUE(open_input(file, name));
  log_reader reader;
  EXPECT_TRUE(start_reading(reader, file));
  std::vector<std::string> lines;
  std::string_view line;
  while (next_line(reader, line)) lines.emplace_back(line);
  EXPECT_FALSE(reader.failed);
  return lines;
}

}  // namespace

TEST_F(log_reader_test, reads_lines_without_cr_up_to_ctrl_z) {
  struct row {
    const char* bytes;
    std::vector<std::string> lines;
  };
  const std::vector<row> rows = {
      {"A\r\nB\r\n", {"A", "B"}},
      {"A\nB", {"A", "B"}},  // a last line without a line feed still counts
      {"A\r\n\r\nB\r\n", {"A", "", "B"}},
      {"A\rB\r\r\n", {"AB"}},  // every CR goes, not only the one before LF
      {"A\r\n\x1a"
       "B\r\n",
       {"A"}},  // Ctrl-Z ends the text
      {"\x1a", {}},
      {"\r\r\r", {}},
      {"", {}},
      {"A\n\r", {"A"}},  // CRs after the last line feed are no line
      {"\r\r\n\r", {""}},
  };
  for (const row& r : rows) {
    write_file("T.TXT", r.bytes);
    EXPECT_EQ(lines_of("T.TXT"), r.lines) << r.bytes;
  }
}

TEST_F(log_reader_test, returns_lines_longer_than_its_buffer_whole) {
  const std::string long_line(1 << 20, 'x');
  std::string text;
  for (int i = 0; i < 3; ++i) text += long_line + "\r\nshort\r\n";
  write_file("L.TXT", text);
  const auto lines = lines_of("L.TXT");
  ASSERT_EQ(lines.size(), 6u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(lines[2 * i], long_line);
    EXPECT_EQ(lines[2 * i + 1], "short");
  }
}

TEST_F(log_reader_test, cuts_lines_cleanly_across_block_ends) {
  // Lines of every length around the block size meet its edges at every
  // offset, CRs included: a CR at a block's end may be a line's last byte.
  std::string text;
  std::vector<std::string> expected;
  for (int i = 0; i < 40000; ++i) {
    std::string line(static_cast<std::size_t>(i % 17), static_cast<char>('a' + i % 26));
    std::string raw = line.substr(0, line.size() / 2);
    if (i % 7 == 0) raw.push_back('\r');
    raw.append(line, line.size() / 2);
    if (i % 11 == 0) raw.append("\r\r");
    text.append(raw).append(i % 3 == 0 ? "\r\n" : "\n");
    expected.push_back(line);
  }
  write_file("B.TXT", text);
  EXPECT_EQ(lines_of("B.TXT"), expected);
}

TEST(first_line_of, drops_crs_and_stops_at_the_line_feed_or_the_limit) {
  EXPECT_EQ(first_line_of("\rC\r\nx"), "C");
  EXPECT_EQ(first_line_of(""), "");
  EXPECT_EQ(first_line_of("abcdef", 3), "abc");
}
