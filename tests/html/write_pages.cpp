// Writes pages of html_page into a directory for the checks that read them
// as a parser or a browser would: NAME.HTML, and beside it NAME.expect with
// a line "band LABEL" for each band section in order, then a line
// "call CALL" for every call the page must show, in UTF-8. And CHECK.HTML,
// the page of a check of a small contest, with no .expect: it has no bands.
//
//   tarvik_write_pages DIR

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "base/band_file.h"
#include "base/band_table.h"
#include "base/call_key.h"
#include "check/check_outputs.h"
#include "check/verdicts.h"
#include "sheet/html_page.h"
#include "sheet/sheet_builder.h"
#include "sheet/sheet_groups.h"
#include "support/checked_qsos.h"
#include "support/page_text.h"

namespace {

struct written_page {
  std::string name;
  page_input input;
  std::vector<std::string> calls;  // as the page shows them
};

// "[ 14MHz]" as "14MHz".
std::string label_of(int band) {
  std::string label;
  for (const char c : BANDS[band].label)
    if (c != '[' && c != ']' && c != ' ') label.push_back(c);
  return label;
}

std::string file_of(const std::string& base, int band) {
  std::string name = base;
  name.append(BANDS[band].extension);
  return name;
}

page_input frame(const std::string& base, int per_line, bool by_mode) {
  page_input in;
  in.log_name = base;
  in.log_name.append(".TXT");
  in.format_name = "zLog ALL";
  in.made = "2026-12-20";
  in.per_line = per_line;
  in.by_mode = by_mode;
  in.total = 0;
  return in;
}

// The band's groups as its sheet's walk lists them; the sheet is written to
// `scratch` and taken away again.
std::vector<page_group> groups_of(band_file& held, key_rule key, bool by_mode,
                                  const std::string& scratch) {
  if (held.entry_count == 0) return {};
  held.name = scratch;
  const input_file none;
  if (!create_output(held.output, scratch, none)) {
    std::fprintf(stderr, "tarvik_write_pages: cannot create %s\n", scratch.c_str());
    std::exit(1);
  }
  const sheet_layout layout{8, 12, key, by_mode};
  sheet_carry carry;
  sheet_workspace work;
  sheet_listing listing;
  build_sheet(held, layout, carry, work, &listing);
  std::remove(scratch.c_str());
  return page_groups(listing.stations);
}

void add_band(page_input& in, int band, band_file& held, key_rule key, const std::string& scratch) {
  page_band b{label_of(band), file_of(in.log_name.substr(0, in.log_name.size() - 4), band), 0,
              groups_of(held, key, in.by_mode, scratch)};
  for (const page_group& g : b.groups) b.stations += static_cast<std::int32_t>(g.stations.size());
  in.total += b.stations;
  in.bands.push_back(std::move(b));
}

// A call the generator makes for station `i` of band `band`: unique within
// the band, ending in every letter, some longer and some portable.
std::string call_for(int band, int i) {
  std::string call = "Q";
  call.push_back(static_cast<char>('A' + band));
  call.push_back(static_cast<char>('0' + i % 10));
  call.push_back(static_cast<char>('A' + i / 10 % 26));
  call.push_back(static_cast<char>('A' + i / 260 % 26));
  if (i % 4 == 0) call.push_back(static_cast<char>('A' + i * 11 % 26));
  if (i % 9 == 0) call.append("/").push_back(static_cast<char>('0' + i % 10));
  return call;
}

// Entries of every band as the distribution holds them, `counts[b]` stations
// on band b, every third worked in a second mode with modes on.
written_page generated(const std::string& dir, const std::string& base,
                       const std::vector<int>& counts, bool by_mode) {
  written_page page{base, frame(base, 8, by_mode), {}};
  for (int b = 0; b < static_cast<int>(counts.size()); ++b) {
    band_file held;
    for (int i = 0; i < counts[b]; ++i) {
      const std::string call = call_for(b, i);
      std::string key(call.size() + 8, '\0');
      key.resize(make_key(key_rule::portable_suffix, call, key.data()));
      const int modes = by_mode && i % 3 == 0 ? 2 : 1;
      for (int m = 0; m < modes; ++m) {
        std::string entry = key;
        if (by_mode) entry.append(m == 0 ? " CW" : " SSB");
        add_entry(held, entry);
        add_entry(held, entry);  // a dupe, shown once
      }
      page.calls.push_back(call);
    }
    add_band(page.input, b, held, key_rule::portable_suffix, dir + "/" + base + ".SHEET");
  }
  return page;
}

written_page text_page() {
  written_page page{"TEXT", frame("TEXT", 3, false), {}};
  page.input.log_name = "Q\"&<TEXT>.TXT";
  struct call {
    const char* bytes;
    const char* shown;  // nullptr: no glyph to look for
  };
  const call calls[] = {
      {"A<B&C", "A<B&C"},
      {"\"Q>\"", "\"Q>\""},
      {"\x83\x41\x83\x43", "\xE3\x82\xA2\xE3\x82\xA4"},  // katakana a i
      {"\xB1\xB2", "\xEF\xBD\xB1\xEF\xBD\xB2"},          // half-width a i
      {"QA1\x82\xA0", "QA1\xE3\x81\x82"},                // hiragana a
      {"QA\x85\x41\x01", nullptr},                       // no characters: U+FFFD
      {"QA1ABCDEFGHIJKLMNOPQRSTUVWXYZ/123456789", "QA1ABCDEFGHIJKLMNOPQRSTUVWXYZ/123456789"},
  };
  page_group group{"\xEF\xBC\xA1", {}};
  for (const call& c : calls) {
    group.stations.push_back({c.bytes, ""});
    if (c.shown != nullptr) page.calls.push_back(c.shown);
  }
  const auto count = static_cast<std::int32_t>(group.stations.size());
  page.input.bands = {{"1.9MHz", "TEXT.19D", count, {{"\xEF\xBF\xBD", {{"", ""}}}, group}},
                      {"3.5MHz", "TEXT.80D", 0, {}}};
  page.input.bands[0].stations += 1;
  page.input.total = count + 1;
  page.input.dupes = page_dupes_of({});
  return page;
}

// A check of two logs that worked each other, the first named in Shift_JIS
// with markup in its name, and a third that takes no part: a match, a dupe,
// a busted call, a kana call that is unique, and a QSO not in the other log.
std::string check_contest_page() {
  std::vector<checked_log> logs(3);
  logs[0].name = "\x83\x65\x83\x58\x83\x67<&\">.LOG";  // katakana te su to
  logs[0].own_call = "JA1AAA";
  logs[1].name = "B.LOG";
  logs[1].own_call = "JA2BBB";
  logs[2].name = "C.LOG";
  logs[2].problem = "names no own call";
  logs[0].checked = logs[1].checked = true;
  const test_support::checked_qso qsos[] = {
      {0, 1, 3, "JA2BBB", "0100"}, {0, 2, 3, "JA2BBB", "0102"},
      {0, 3, 4, "JA2BXB", "0110"}, {0, 4, 2, "\x82\xA0\x82\xA2", "0120"},
      {1, 5, 3, "JA1AAA", "0101"}, {1, 6, 4, "JA1AAA", "0111"},
      {1, 7, 5, "JA1AAA", "0130"},
  };
  test_support::add_checked_qsos(logs, qsos);
  return check_page(logs, check_logs_against(logs, {false, 5}));
}

bool write(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out.flush());
}

bool write_page(const std::string& dir, const written_page& page) {
  std::string expect;
  for (const page_band& b : page.input.bands)
    if (b.stations > 0) expect.append("band ").append(b.label).append("\n");
  for (const std::string& call : page.calls) expect.append("call ").append(call).append("\n");
  const std::string stem = dir + "/" + page.name;
  return write(stem + ".HTML", test_support::html_page(page.input)) &&
         write(stem + ".expect", expect);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: tarvik_write_pages DIR\n", stderr);
    return 2;
  }
  const std::string dir = argv[1];
  std::vector<written_page> pages;
  pages.push_back(generated(dir, "SMALL", {9, 0, 4}, false));
  std::vector<int> every_band;
  for (int b = 0; b < BAND_COUNT; ++b) every_band.push_back(20 + 45 * b);
  written_page all = generated(dir, "ALLBAND", every_band, true);
  all.input.dupes =
      page_dupes_of({"1.9MHz  QA0AA     CW   0301 0302", "14MHz   QD0AA/0   CW   0911 1204"});
  pages.push_back(std::move(all));
  pages.push_back(text_page());
  pages.push_back(generated(dir, "EMPTY", std::vector<int>(7, 0), false));
  for (const written_page& page : pages) {
    if (!write_page(dir, page)) {
      std::fprintf(stderr, "tarvik_write_pages: cannot write %s in %s\n", page.name.c_str(),
                   dir.c_str());
      return 1;
    }
  }
  if (!write(dir + "/CHECK.HTML", check_contest_page())) {
    std::fprintf(stderr, "tarvik_write_pages: cannot write CHECK.HTML in %s\n", dir.c_str());
    return 1;
  }
  return 0;
}
