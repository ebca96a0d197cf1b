#include "sheet/band_file_loading.h"

#include <cstring>
#include <new>

#include "platform/dos_text.h"
#include "run/failure.h"

void read_file(const std::string& name, band_entries& entries) {
  entries.lines.clear();
  try {
    if (!read_text_file(name, entries.text)) fail("read_file", "Open Error");
    const char* at = entries.text.data();
    const char* const stop = at + entries.text.size();
    while (at < stop) {
      const void* nl = std::memchr(at, '\n', stop - at);
      const char* line_end = nl != nullptr ? static_cast<const char*>(nl) : stop;
      if (entries.lines.size() == MAX_LINE) fail("read_file", "Over MAX_LINE");
      entries.lines.emplace_back(at, line_end - at);
      at = line_end + 1;
    }
  } catch (const std::bad_alloc&) {
    fail("d_strdup", "not enough memory");
  }
}
