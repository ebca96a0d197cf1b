#pragma once

// DOS text files: on disk every line ends in CR LF and a Ctrl-Z byte may mark
// the end. This is the only code that knows it, and the only code that opens or
// deletes files. Above it, lines end in '\n' alone. It never prints: it reports
// failure to its caller, who knows which operation failed.

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// Reads a text file a line at a time through one buffer, cutting lines in
// place; a line longer than the buffer grows it, so a line of any length comes
// back whole.
struct text_reader {
  std::FILE* file = nullptr;
  std::vector<char> buffer;
  std::size_t begin = 0;  // first byte not yet handed out
  std::size_t end = 0;    // one past the last byte read and cleaned
  bool at_end = false;    // no more bytes will come: end of file, Ctrl-Z or read error

  text_reader() = default;
  text_reader(const text_reader&) = delete;
  text_reader& operator=(const text_reader&) = delete;
  ~text_reader();
};

// Opens `name` and reads its first block. False when the file cannot be opened
// or cannot be read at all (a directory, for one), so such a file is never taken
// for an empty one.
bool open_text_reader(text_reader& reader, const std::string& name);

// The next line without its '\n' and with every CR dropped; the view stays
// valid until the next call. False at the end of the text. A last line without
// a line feed still comes back; a read error after the first block ends the text.
bool read_text_line(text_reader& reader, std::string_view& line);

// Closes the file early; the destructor would otherwise.
void close_text_reader(text_reader& reader);

// A whole text file in memory and a view of each of its lines, each without
// its line feed and with its CRs dropped. Kept from one file to the next, its
// storage only grows, so that loading many files costs one allocation for the
// largest.
struct text_lines {
  std::vector<char> bytes;
  std::vector<std::string_view> lines;
};

// Reads a whole text file up to its first Ctrl-Z. A last line without a line
// feed keeps all its bytes. False when the file cannot be opened or read at all.
bool read_text_lines(const std::string& name, text_lines& text);

// Writes a text file through one buffer, storing every '\n' as CR LF and every
// other byte as it is. Emptied or created on open.
struct text_writer {
  std::FILE* file = nullptr;
  std::vector<char> buffer;
  std::size_t used = 0;
  bool failed = false;  // a write has failed; every later call reports it

  text_writer() = default;
  text_writer(const text_writer&) = delete;
  text_writer& operator=(const text_writer&) = delete;
  // Flushes what is buffered and closes, ignoring errors: this is the path of a
  // run that has already failed.
  ~text_writer();
};

bool create_text_writer(text_writer& writer, const std::string& name);

// False once any write to the file has failed.
bool write_text(text_writer& writer, std::string_view text);

// Room for `size` bytes straight in the write buffer, for a text put together
// in place; null once a write has failed. commit_text_run then takes the first
// `used` of them. The caller vouches that they hold no line feed, as no text
// cut from a file at its line feeds does; that spares every byte a look.
char* reserve_text_run(text_writer& writer, std::size_t size);
void commit_text_run(text_writer& writer, std::size_t used);
// The same, then a line end; the room reserved needs two bytes more than used.
void commit_text_line(text_writer& writer, std::size_t used);

// Flushes and closes; false when anything written was not stored.
bool close_text_writer(text_writer& writer);

// Deletes a file; whether it worked is of no interest to any caller.
void remove_file(const std::string& name);
