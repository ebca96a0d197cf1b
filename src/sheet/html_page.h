#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sheet/dupe_list.h"

// Texts from the log (calls, modes, names, the duplicates' lines) are its raw
// bytes, Shift_JIS as on the sheets; the page shows them in UTF-8.

enum class page_language { english, japanese };

// The page's language for a locale name as the platform gives it: Japanese
// for one that starts with "ja" ("ja_JP.UTF-8", "ja-JP"), else English.
page_language language_of_locale(std::string_view name);

struct page_station {
  std::string call;
  std::string mode;  // empty unless stations are told apart by mode
};

struct page_group {
  // The heading's character in UTF-8, written as it is: nothing in it is
  // markup.
  std::string heading;
  std::vector<page_station> stations;  // in the sheet's order
};

struct page_band {
  std::string label;  // "1.9MHz", "14MHz", "1.2GHz"
  std::string file;   // the band file's name as created
  std::int32_t stations;
  std::vector<page_group> groups;
};

// The duplicates' lines as the page takes them, each spelt as it is
// written, in the page's words: together they may be as long as the log,
// and the report holds them too.
struct page_dupes {
  std::size_t count = 0;
  std::function<void(std::size_t i, const dupe_words& words, std::string& to)> append_line;
};

// Lines held as they are, whatever the page's words.
page_dupes page_dupes_of(std::vector<std::string> lines);

struct page_input {
  std::string log_name;
  std::string format_name;  // the kind of log it was recognised as
  std::string owner;        // the call the log was kept under, where it names one
  std::string contest;      // the contest, where the log names it
  std::string made;         // the date the sheets were made, as it is to be shown
  int per_line;             // stations on a line of the sheet: the grid's most columns
  bool by_mode;
  // Every band of the format in band order, the empty ones too: the report
  // lists them all, sections come only for bands with stations.
  std::vector<page_band> bands;
  std::int32_t total;
  // The duplicates' lines; none when they were not asked for.
  std::optional<page_dupes> dupes;
  page_language language = page_language::english;
};

// Takes the page a piece at a time; false when it could not, which ends the
// writing.
using page_put = std::function<bool(std::string_view piece)>;

// The most a piece holds beyond one station or one duplicate's line.
inline constexpr std::size_t PAGE_PIECE = 64 * 1024;

// The bands' sheets as one standalone HTML5 page in UTF-8, for the screen and
// for print: no script, nothing loaded from elsewhere, every element closed
// so that an XML parser reads it too. Handed to `put` in pieces as it is
// written, never held whole: a page of long calls is as long as its log.
// False when `put` was.
bool write_html_page(const page_input& in, const page_put& put);
