#include "platform/dos_text.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "temp_dir.h"

namespace {

using dos_text_test = fresh_dir;

std::vector<std::string> lines_of(const std::string& name) {
  text_reader reader;
  EXPECT_TRUE(open_text_reader(reader, name));
  std::vector<std::string> lines;
  std::string_view line;
  while (read_text_line(reader, line)) lines.emplace_back(line);
  return lines;
}

std::vector<std::string> whole_lines_of(const std::string& name) {
  text_lines text;
  EXPECT_TRUE(read_text_lines(name, text));
  return {text.lines.begin(), text.lines.end()};
}

}  // namespace

TEST_F(dos_text_test, reads_lines_without_cr_up_to_ctrl_z) {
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
    // A line at a time or the whole file: the same lines.
    EXPECT_EQ(lines_of("T.TXT"), r.lines) << r.bytes;
    EXPECT_EQ(whole_lines_of("T.TXT"), r.lines) << r.bytes;
  }
}

TEST_F(dos_text_test, returns_lines_longer_than_its_buffer_whole) {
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

TEST_F(dos_text_test, cuts_lines_cleanly_across_block_ends) {
  // Lines of every length around the block size meet its edges at every
  // offset, CRs included: a CR at a block's end may be a line's last byte.
  std::string text;
  std::vector<std::string> expected;
  for (int i = 0; i < 40000; ++i) {
    std::string line(static_cast<std::size_t>(i % 17), static_cast<char>('a' + i % 26));
    // Now and then a CR inside the line, or more than one before its end.
    std::string raw = line.substr(0, line.size() / 2);
    if (i % 7 == 0) raw.push_back('\r');
    raw.append(line, line.size() / 2);
    if (i % 11 == 0) raw.append("\r\r");
    text.append(raw).append(i % 3 == 0 ? "\r\n" : "\n");
    expected.push_back(line);
  }
  write_file("B.TXT", text);
  EXPECT_EQ(lines_of("B.TXT"), expected);
  EXPECT_EQ(whole_lines_of("B.TXT"), expected);
}

TEST_F(dos_text_test, refuses_what_cannot_be_read) {
  text_reader reader;
  EXPECT_FALSE(open_text_reader(reader, "NONE.TXT"));
  std::filesystem::create_directory("D.TXT");
  text_reader dir_reader;
  EXPECT_FALSE(open_text_reader(dir_reader, "D.TXT"));
  text_lines text;
  EXPECT_FALSE(read_text_lines("D.TXT", text));
  EXPECT_FALSE(read_text_lines("NONE.TXT", text));
}

TEST_F(dos_text_test, reads_a_whole_file_larger_than_a_block) {
  std::string bytes;
  std::vector<std::string> expected;
  for (int i = 0; i < 50000; ++i) {
    std::string key = "K";
    expected.push_back(key.append(std::to_string(i)));
    bytes += expected.back() + "\r\n";
  }
  write_file("W.TXT", bytes);
  EXPECT_EQ(whole_lines_of("W.TXT"), expected);
}

TEST_F(dos_text_test, writes_cr_lf_and_every_other_byte_as_it_is) {
  {
    text_writer writer;
    ASSERT_TRUE(create_text_writer(writer, "O.TXT"));
    EXPECT_TRUE(write_text(writer, "A\nB"));
    EXPECT_TRUE(write_text(writer, std::string_view("\x82\x62\0\x1a\r\n\n", 7)));
    EXPECT_TRUE(write_text(writer, "\n"));
    EXPECT_TRUE(close_text_writer(writer));
  }
  EXPECT_EQ(read_file_bytes("O.TXT"), std::string("A\r\nB\x82\x62\0\x1a\r\r\n\r\n\r\n", 15));
}

TEST_F(dos_text_test, writes_more_than_its_buffer_and_empties_an_old_file) {
  write_file("O.TXT", std::string(200000, 'o'));
  const std::string chunk = std::string(999, 'k') + "\n";
  {
    text_writer writer;
    ASSERT_TRUE(create_text_writer(writer, "O.TXT"));
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(write_text(writer, chunk));
    EXPECT_TRUE(close_text_writer(writer));
  }
  std::string expected;
  for (int i = 0; i < 100; ++i) expected += std::string(999, 'k') + "\r\n";
  EXPECT_EQ(read_file_bytes("O.TXT"), expected);
}

TEST_F(dos_text_test, puts_texts_together_in_place_across_buffer_ends) {
  std::string expected;
  {
    text_writer writer;
    ASSERT_TRUE(create_text_writer(writer, "R.TXT"));
    // Runs and lines of every size up to past the buffer, so that reserving
    // flushes at every offset and once grows the buffer.
    for (std::size_t size : {std::size_t{1}, std::size_t{7}, std::size_t{5000}, std::size_t{70000},
                             std::size_t{0}, std::size_t{3}}) {
      for (int round = 0; round < 20; ++round) {
        const std::string text(size, static_cast<char>('a' + round));
        char* run = reserve_text_run(writer, size + 2);
        ASSERT_NE(run, nullptr);
        std::copy(text.begin(), text.end(), run);
        if (round % 2 == 0) {
          commit_text_run(writer, size);
          expected += text;
        } else {
          commit_text_line(writer, size);
          expected += text + "\r\n";
        }
      }
    }
    EXPECT_TRUE(close_text_writer(writer));
  }
  EXPECT_EQ(read_file_bytes("R.TXT"), expected);
}

TEST_F(dos_text_test, refuses_to_create_over_a_directory) {
  std::filesystem::create_directory("X.19D");
  text_writer writer;
  EXPECT_FALSE(create_text_writer(writer, "X.19D"));
}

TEST_F(dos_text_test, reports_a_write_that_the_disk_refuses) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  text_writer writer;
  ASSERT_TRUE(create_text_writer(writer, "/dev/full"));
  bool ok = true;
  for (int i = 0; i < 1000 && ok; ++i) ok = write_text(writer, std::string(1000, 'x'));
  EXPECT_FALSE(ok && close_text_writer(writer));
  EXPECT_FALSE(write_text(writer, "more"));
  EXPECT_EQ(reserve_text_run(writer, 10), nullptr);
}
