/*
 * Sorts a log's first bytes into a log_look value, the first test that fits deciding, and checks
 * parsed entries for binary bytes. look_of_file reads the bytes and hands them to look_of_bytes.
 * entries_hold_binary runs on finished band files instead, sharing is_binary_byte with it.
 */
#include "log/log_look.h"

#include <algorithm>
#include <cstdint>

#include "base/byte_words.h"
#include "base/entry_record.h"

bool is_binary_byte(unsigned char byte) {
  return is_control_byte(byte) && byte != '\t' && byte != '\n' && byte != '\f' && byte != '\r' &&
         byte != 0x1A && byte != 0x1B;
}

log_look look_of_bytes(std::string_view first_bytes, bool whole_file) {
  if (first_bytes.empty()) return whole_file ? log_look::empty : log_look::text;
  // Its byte-order mark, either way round; without one, UTF-16 is told by
  // its NULs like any other binary file.
  if (first_bytes.starts_with("\xFF\xFE") || first_bytes.starts_with("\xFE\xFF"))
    return log_look::utf16;
  // Must follow the UTF-16 test, since the NULs in such text would count as binary here.
  if (std::any_of(first_bytes.begin(), first_bytes.end(),
                  [](char c) { return is_binary_byte(static_cast<unsigned char>(c)); }))
    return log_look::binary;
  std::string_view text = first_bytes;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  const std::size_t ctrl_z = text.find('\x1A');
  // Blanks alone prove nothing while more may follow: 4096 spaces from a longer file are still
  // text.
  const bool text_ends_here = whole_file || ctrl_z != std::string_view::npos;
  constexpr std::string_view BLANKS = " \t\r\n\f";
  if (!text_ends_here || text.substr(0, ctrl_z).find_first_not_of(BLANKS) != std::string_view::npos)
    return log_look::text;
  // Further Ctrl-Zs and blanks are passed over, so a file of two Ctrl-Zs and a line feed is
  // no_text.
  if (ctrl_z != std::string_view::npos &&
      text.find_first_not_of("\x1A \t\r\n\f", ctrl_z) != std::string_view::npos)
    return log_look::ctrl_z_first;
  return log_look::no_text;
}

log_look look_of_file(input_file& file) {
  std::array<char, LOOK_BYTES> bytes;
  const std::ptrdiff_t got = read_input_fully_at(file, 0, bytes.data(), bytes.size());
  if (got < 0) return log_look::text;
  const auto size = static_cast<std::size_t>(got);
  // A full buffer may have more behind it, so a file of exactly 4096 bytes does not count as
  // whole.
  return look_of_bytes({bytes.data(), size}, size < bytes.size());
}

namespace {

bool holds_binary(std::string_view text) {
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return is_binary_byte(static_cast<unsigned char>(c)); });
}

// As holds_binary for a record's entry: only one that holds a control byte is
// spelt out and looked at byte by byte.
bool record_holds_binary(const entry_record& r, record_text& scratch) {
  return may_hold_control_byte(r) && holds_binary(scratch.spell(r));
}

}  // namespace

bool entries_hold_binary(const band_set& bands) {
  record_text scratch;
  // A record whose length is LONG_ENTRY keeps its text in long_entries, with high as the index.
  for (const band_file& file : bands)
    for (const entry_record& r : file.records)
      if (record_length(r) == LONG_ENTRY ? holds_binary(file.long_entries[r.high])
                                         : record_holds_binary(r, scratch))
        return true;
  return false;
}
