#pragma once

// Whether a file given as a text log looks like one at all, so that a picture
// or a program under a log's name is not read in silence as a log with no QSO.

#include <array>
#include <cstddef>
#include <string_view>

#include "base/band_file.h"
#include "base/band_set.h"
#include "base/band_table.h"
#include "platform/file.h"

enum class log_look {
  text,
  empty,         // not a byte in the file
  no_text,       // nothing but blanks and line ends
  ctrl_z_first,  // text, but only after the Ctrl-Z that ends DOS text
  utf16,         // text, but two bytes a character
  binary,        // bytes that no text holds
};

// How many of the file's first bytes are looked at.
inline constexpr std::size_t LOOK_BYTES = 4096;

// Bytes no text log holds: the control characters but TAB, LF, FF, CR, the
// Ctrl-Z that ends DOS text and the ESC of ISO-2022-JP, and DEL. Every byte
// from 0x80 on is text: Shift_JIS, UTF-8 or a Latin code page.
bool is_binary_byte(unsigned char byte);

// What the file looks like from its first bytes as they stand on disk, up to
// LOOK_BYTES of them, a Ctrl-Z and what follows it included: a picture may
// hold one among its first bytes, and the text would end there.
// `whole_file` says they are all of it.
log_look look_of_bytes(std::string_view first_bytes, bool whole_file);

// look_of_bytes of the log's first bytes, read where they stand without
// moving where the reading goes on; a file that cannot be read there is
// taken for text, and its read error comes up as the reading's.
log_look look_of_file(input_file& file);

// Whether an entry of the first `count` bands holds a byte no text has: a log
// that looked like text at its start may still put such a station on a sheet.
bool entries_hold_binary(const band_set& bands);
