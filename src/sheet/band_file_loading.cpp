/*
 * Loads one band file whole and gives each way this can go wrong its own fail message.
 */
#include "sheet/band_file_loading.h"

#include <new>

#include "run/failure.h"

void read_file(const std::string& name, text_lines& entries) {
  bool loaded = false;
  try {
    loaded = read_text_lines(name, entries);
  } catch (const std::bad_alloc&) {
    fail("d_strdup", "not enough memory");
  }
  if (!loaded) fail("read_file", "Open Error");
  // Exactly MAX_LINE entries still pass.
  if (entries.lines.size() > MAX_LINE) fail("read_file", "Over MAX_LINE");
}
