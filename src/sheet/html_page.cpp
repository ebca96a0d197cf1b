#include "sheet/html_page.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "base/html_text.h"
#include "base/shift_jis_unicode.h"
#include "sheet/sheet_builder.h"

namespace {

// Calls are read at arm's length off a printed page: 11pt at least. A
// band's sheet is measured in its own font's ch, so that its grid and the
// note under it reckon with the width its calls take; the rules that depend
// on the band come after this. The margin boxes head every printed page
// once; the running line is the screen's. No '<' or '&' anywhere, so that
// the style reads the same as XML.
constexpr std::string_view STYLE = R"(
:root { color-scheme: light; }
html {
  font-family: "Noto Sans", "DejaVu Sans", "Segoe UI", Arial, "Noto Sans CJK JP",
    "Hiragino Sans", "Yu Gothic", Meiryo, sans-serif;
  color: #111; background: #fff; line-height: 1.35;
}
body { max-width: 120rem; margin: 1.5rem auto; padding: 0 1.5rem; }
.sheet, .dupes pre {
  font-family: "DejaVu Sans Mono", "Noto Sans Mono", Consolas, Menlo, "Noto Sans Mono CJK JP",
    "MS Gothic", monospace;
}
header.title { border-bottom: 2px solid #222; padding-bottom: .5rem; margin-bottom: 1.25rem; }
h1 { font-size: 1.9rem; margin: 0 0 .4rem; overflow-wrap: anywhere; }
header.title dl { display: grid; grid-template-columns: max-content 1fr; gap: .1rem 1rem; margin: 0; }
header.title dt { color: #555; }
header.title dd { margin: 0; }
table.report { border-collapse: collapse; width: 100%; max-width: 44rem; }
.report th, .report td { padding: .2rem .6rem; text-align: left; border-bottom: 1px solid #ddd; }
.report .n { text-align: right; font-variant-numeric: tabular-nums; }
.report td.share { width: 45%; }
.report .bar {
  display: block; height: .75em; min-width: 1px; background: #2f6db5; border-radius: 2px;
  -webkit-print-color-adjust: exact; print-color-adjust: exact;
}
.report tr.empty td { color: #767676; }
.report tr.empty .bar { display: none; }
.report tfoot th, .report tfoot td { border-top: 2px solid #222; border-bottom: none; }
section.band, section.dupes { break-before: page; margin-top: 2.5rem; }
.running {
  margin: 0; padding-bottom: .15rem; border-bottom: 1px solid #bbb; color: #555; font-size: .8rem;
}
h2 { font-size: 1.5rem; margin: .35rem 0 .6rem; }
h2 .count { font-weight: normal; font-size: 1rem; color: #444; }
.sheet { container-type: inline-size; font-size: 1.05rem; }
.fewer {
  display: none; margin: 0 0 .4rem; color: #555; font-size: .8rem;
  font-family: "Noto Sans", "DejaVu Sans", "Segoe UI", Arial, "Noto Sans CJK JP", sans-serif;
}
.group {
  display: grid; grid-template-columns: 3ch 1fr; align-items: baseline;
  border-top: 1px solid #ddd; padding: .3rem 0; break-inside: avoid;
}
.group h3 {
  margin: 0; font-size: 1.1em;
  font-family: "Noto Sans CJK JP", "Hiragino Sans", "Yu Gothic", Meiryo, "MS Gothic",
    "Microsoft YaHei", sans-serif;
}
ol.stations { list-style: none; margin: 0; padding: 0; display: grid; gap: .15rem 1ch; }
ol.stations li { display: flex; align-items: baseline; column-gap: .5ch; white-space: nowrap; }
.call.long { white-space: normal; overflow-wrap: anywhere; }
.call.none { color: #888; font-style: italic; }
.mode { font-size: .75em; color: #444; }
.dupes pre { font-size: .95rem; white-space: pre-wrap; margin: 0; }
@media screen and (max-width: 40rem) {
  body { padding: 0 .75rem; }
  .report th, .report td { padding: .2rem .3rem; }
}
@page {
  size: A4; margin: 12mm 10mm 14mm;
  @bottom-right { content: counter(page) " / " counter(pages); font-size: 8pt; color: #555; }
}
@media print {
  html { font-size: 10.5pt; }
  body { max-width: none; margin: 0; padding: 0; }
  section.band, section.dupes { margin-top: 0; }
  .running { display: none; }
  .sheet { font-size: 11pt; }
  ol.stations { row-gap: .1rem; }
  .dupes pre { font-size: 11pt; }
  .fewer { font-size: 8pt; }
}
)";

// The page's own words, in UTF-8, with nothing in them that HTML or a CSS
// string would read as more than text.
struct page_words {
  std::string_view lang, title, owner, contest, format, made, per_line, counted, once_per_mode,
      band, file, stations, total, no_call, duplicates, no_duplicates;
  // "N stations", as a count is said.
  std::string_view station_one, station_many;
  // The note of a sheet that shows fewer stations a line than asked, around the number.
  std::string_view fewer_before, fewer_after;
  int no_call_width;  // in tenths of a ch
  // Unlike the words above, in Shift_JIS: they go into the duplicates' lines,
  // which are in the log's bytes and turned into UTF-8 as a whole.
  dupe_words dupe;
};

constexpr page_words ENGLISH = {
    .lang = "en",
    .title = " \xE2\x80\x93 dupe sheets",
    .owner = "Call",
    .contest = "Contest",
    .format = "Format",
    .made = "Made",
    .per_line = "Stations a line",
    .counted = "Stations",
    .once_per_mode = "once per mode",
    .band = "Band",
    .file = "File",
    .stations = "Stations",
    .total = "Total",
    .no_call = "(no call)",
    .duplicates = "Duplicates",
    .no_duplicates = "No duplicates",
    .station_one = " station",
    .station_many = " stations",
    .fewer_before = "Fewer than ",
    .fewer_after = " stations a line: no more of these calls fit side by side in this width.",
    .no_call_width = 90,
    .dupe = ENGLISH_DUPE_WORDS,
};

constexpr page_words JAPANESE = {
    .lang = "ja",
    .title =
        " \xE2\x80\x93 \xE3\x83\x87\xE3\x83\xA5\xE3\x83\xBC\xE3\x83\x97\xE3\x82"
        "\xB7\xE3\x83\xBC\xE3\x83\x88",  // デュープシート
    .owner =
        "\xE3\x82\xB3\xE3\x83\xBC\xE3\x83\xAB\xE3\x82\xB5\xE3\x82\xA4"
        "\xE3\x83\xB3",  // コールサイン
    .contest = "\xE3\x82\xB3\xE3\x83\xB3\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88",  // コンテスト
    .format = "\xE3\x83\xAD\xE3\x82\xB0\xE3\x81\xAE\xE5\xBD\xA2\xE5\xBC\x8F",   // ログの形式
    .made = "\xE4\xBD\x9C\xE6\x88\x90\xE6\x97\xA5",                             // 作成日
    .per_line = "1\xE8\xA1\x8C\xE3\x81\xAE\xE5\xB1\x80\xE6\x95\xB0",            // 1行の局数
    .counted =
        "\xE5\xB1\x80\xE3\x81\xAE\xE6\x95\xB0\xE3\x81\x88\xE6\x96"
        "\xB9",  // 局の数え方
    .once_per_mode =
        "\xE3\x83\xA2\xE3\x83\xBC\xE3\x83\x89\xE3\x81\x94\xE3\x81"
        "\xA8\xE3\x81\xAB"
        "1\xE5\xB1\x80",                                         // モードごとに1局
    .band = "\xE3\x83\x90\xE3\x83\xB3\xE3\x83\x89",              // バンド
    .file = "\xE3\x83\x95\xE3\x82\xA1\xE3\x82\xA4\xE3\x83\xAB",  // ファイル
    .stations = "\xE5\xB1\x80\xE6\x95\xB0",                      // 局数
    .total = "\xE5\x90\x88\xE8\xA8\x88",                         // 合計
    .no_call =
        "(\xE3\x82\xB3\xE3\x83\xBC\xE3\x83\xAB\xE3\x81\xAA\xE3\x81"
        "\x97)",                                                          // (コールなし)
    .duplicates = "\xE9\x87\x8D\xE8\xA4\x87QSO",                          // 重複QSO
    .no_duplicates = "\xE9\x87\x8D\xE8\xA4\x87\xE3\x81\xAA\xE3\x81\x97",  // 重複なし
    .station_one = "\xE5\xB1\x80",                                        // 局
    .station_many = "\xE5\xB1\x80",
    .fewer_before =
        "\xE3\x81\x93\xE3\x81\xAE\xE5\xB9\x85\xE3\x81\xAB\xE3\x81"
        "\xAF"
        "1\xE8\xA1\x8C\xE3\x81\xAB",  // この幅には1行に
    .fewer_after =
        "\xE5\xB1\x80\xE3\x81\x8C\xE4\xB8\xA6\xE3\x81\xB3\xE3\x81"
        "\xBE\xE3\x81\x9B\xE3\x82\x93\xE3\x80\x82\xE5\xB1\x80\xE6\x95"
        "\xB0\xE3\x82\x92\xE6\xB8\x9B\xE3\x82\x89\xE3\x81\x97\xE3\x81"
        "\xA6\xE3\x81\x84\xE3\x81\xBE\xE3\x81\x99\xE3\x80\x82",
    // 局が並びません。局数を減らしています。
    .no_call_width = 120,
    // "JA1ABC 14MHz CW 45行目で交信済み", "... #45で交信済み": worked at line 45, at QSO #45.
    .dupe = {.on = " ",
             .before_line = " ",
             .after_line = "\x8D\x73\x96\xDA\x82\xC5\x8C\xF0\x90\x4D\x8D\xCF\x82\xDD",
             .before_number = " ",
             .after_number = "\x82\xC5\x8C\xF0\x90\x4D\x8D\xCF\x82\xDD"},
};

const page_words& words_of(page_language language) {
  return language == page_language::japanese ? JAPANESE : ENGLISH;
}

void append_text(std::string& out, std::string_view bytes) {
  append_html_text(out, utf8_of_shift_jis(bytes));
}

// A character that means something inside a quoted CSS string within a style
// element, and what stands for it: a quote or backslash would end or bend the
// string, and '<' or '&' would be markup to an XML reader, so those go as
// hexadecimal escapes.
struct css_escape {
  char byte;
  std::string_view as;
};
constexpr css_escape CSS_ESCAPES[] = {
    {'"', "\\22 "}, {'\\', "\\5c "}, {'<', "\\3c "}, {'&', "\\26 "}};

void append_css_text(std::string& out, std::string_view bytes) {
  for (const char c : utf8_of_shift_jis(bytes)) {
    const css_escape* const found = std::find_if(std::begin(CSS_ESCAPES), std::end(CSS_ESCAPES),
                                                 [&](const css_escape& e) { return e.byte == c; });
    if (found != std::end(CSS_ESCAPES))
      out.append(found->as);
    else
      out.push_back(c);
  }
}

// The stations a line as the page shows them: however few were asked for, a
// line of the sheet holds LEAST_PER_LINE.
int stations_a_line(const page_input& in) { return std::max(in.per_line, int{LEAST_PER_LINE}); }

void append_number(std::string& out, std::int64_t n) { out.append(std::to_string(n)); }

void append_count(std::string& out, std::int32_t stations, const page_words& w) {
  append_number(out, stations);
  out.append(stations == 1 ? w.station_one : w.station_many);
}

// A bar's width as a share of the longest, in tenths of a percent.
void append_share(std::string& out, std::int32_t stations, std::int32_t most) {
  // Adding half of `most` rounds to the nearest tenth: 2 of 3 gives (2000 + 1) / 3 = 667, written
  // "66.7%". The product is taken in 64 bits, since a count above 2147483 times 1000 overflows 32.
  // With no stations anywhere `most` is 0 and the share is 0, which avoids dividing by zero.
  const std::int64_t tenths =
      most <= 0 ? 0 : (std::int64_t{std::max(stations, 0)} * 1000 + most / 2) / most;
  append_number(out, tenths / 10);
  // Whole percents go without a decimal, so 500 tenths is "50%". Working in integers keeps the
  // point a point in any locale, as CSS needs.
  if (tenths % 10 != 0) out.append(".").append(std::to_string(tenths % 10));
  out.append("%");
}

// A band's section is a named page of its own, so that the printed pages it
// fills carry its name in their margin.
void append_page_name(std::string& out, std::size_t band) {
  // Index 0 gives "band-1". The same text serves as the section's id, its selector and its page
  // name, so it must stay a valid CSS identifier.
  out.append("band-");
  append_number(out, static_cast<std::int64_t>(band) + 1);
}

// Where a station's width counts past this, in tenths of a ch, it is no call
// but whatever the log held: it may break rather than run off the page.
constexpr int LONG_STATION = 320;

// How wide the text is in a monospaced font, in tenths of its ch: a
// two-byte character is two.
int text_width(std::string_view bytes) {
  int width = 0;
  for (std::size_t at = 0; at < bytes.size();) {
    const shift_jis_char c = read_shift_jis(bytes, at);
    at += c.size;
    width += c.size == 2 ? 20 : 10;
  }
  return width;
}

// One station as the grid shows it: the call, then its mode in three
// quarters of the size behind half a ch.
int station_width(const page_station& s, const page_words& w) {
  int width = s.call.empty() ? w.no_call_width : text_width(s.call);
  if (!s.mode.empty()) width += 5 + (text_width(s.mode) * 3 + 3) / 4;
  return width;
}

// The widest station of a band, as the grid's columns need it.
int widest_station(const page_band& band, const page_words& w) {
  int widest = 10;
  for (const page_group& g : band.groups)
    for (const page_station& s : g.stations)
      widest = std::max(widest, std::min(station_width(s, w), LONG_STATION));
  return widest;
}

void append_tenths(std::string& out, int tenths) {
  append_number(out, tenths / 10);
  if (tenths % 10 != 0) out.append(".").append(std::to_string(tenths % 10));
}

// The band's grid: as many columns as its widest station lets stand side by
// side, never more than the line's count; and the note that says so where
// the sheet is narrower than that count of them needs. The heading's column
// is 3ch and the gap between stations 1ch.
void append_band_grid(std::string& out, std::size_t b, int columns, int widest) {
  out.append("#");
  append_page_name(out, b);
  out.append(" ol.stations { grid-template-columns: repeat(auto-fill, minmax(max(");
  append_tenths(out, widest);
  out.append("ch, (100% - ");
  append_number(out, columns - 1);
  out.append("ch) / ");
  append_number(out, columns);
  // A hair under the share, so that rounding never makes it one column fewer.
  out.append(" - 0.1px), 1fr)); }\n@container not (min-width: ");
  append_tenths(out, 30 + columns * widest + (columns - 1) * 10);
  out.append("ch) { #");
  append_page_name(out, b);
  out.append(" .fewer { display: block; } }\n");
}

// What heads every printed page, as a CSS string: whose log, which
// contest, the log, and what the page is of.
void append_running(std::string& out, const page_input& in, std::string_view own_words) {
  out.append("\"");
  for (const std::string* named : {&in.owner, &in.contest})
    if (!named->empty()) {
      append_css_text(out, *named);
      out.append(" \\B7  ");
    }
  append_css_text(out, in.log_name);
  if (!own_words.empty()) out.append(" \\B7  ").append(own_words);
  out.append("\"");
}

void append_style(std::string& out, const page_input& in, const page_words& w) {
  out.append("<style>");
  out.append(STYLE);
  out.append("@page { @top-left { content: ");
  append_running(out, in, {});
  out.append("; font-size: 8pt; color: #555; } }\n");
  for (std::size_t b = 0; b < in.bands.size(); ++b) {
    if (in.bands[b].stations <= 0) continue;
    append_band_grid(out, b, stations_a_line(in), widest_station(in.bands[b], w));
    out.append("#");
    append_page_name(out, b);
    out.append(" { page: ");
    append_page_name(out, b);
    out.append("; }\n@page ");
    append_page_name(out, b);
    out.append(" { @top-left { content: ");
    // The page's own words go as they are; a band's label as any text.
    std::string label;
    append_css_text(label, in.bands[b].label);
    append_running(out, in, label);
    out.append("; } }\n");
  }
  if (in.dupes) {
    out.append("#dupes { page: dupes; }\n@page dupes { @top-left { content: ");
    append_running(out, in, w.duplicates);
    out.append("; } }\n");
  }
  out.append("</style>\n");
}

void append_term(std::string& out, std::string_view term) {
  out.append("<dt>").append(term).append("</dt><dd>");
}

void append_title(std::string& out, const page_input& in, const page_words& w) {
  out.append("<header class=\"title\">\n<h1 lang=\"ja\">");
  append_text(out, in.log_name);
  out.append("</h1>\n<dl>\n");
  if (!in.owner.empty()) {
    append_term(out, w.owner);
    append_text(out, in.owner);
    out.append("</dd>\n");
  }
  if (!in.contest.empty()) {
    append_term(out, w.contest);
    append_text(out, in.contest);
    out.append("</dd>\n");
  }
  append_term(out, w.format);
  append_text(out, in.format_name);
  out.append("</dd>\n");
  append_term(out, w.made);
  append_text(out, in.made);
  out.append("</dd>\n");
  append_term(out, w.per_line);
  append_number(out, stations_a_line(in));
  out.append("</dd>\n");
  if (in.by_mode) {
    append_term(out, w.counted);
    out.append(w.once_per_mode).append("</dd>\n");
  }
  out.append("</dl>\n</header>\n");
}

void append_report(std::string& out, const page_input& in, const page_words& w) {
  std::int32_t most = 0;
  for (const page_band& band : in.bands) most = std::max(most, band.stations);
  out.append("<table class=\"report\">\n<thead><tr><th scope=\"col\">")
      .append(w.band)
      .append(R"(</th><th scope="col">)")
      .append(w.file)
      .append(R"(</th><th scope="col" class="n">)")
      .append(w.stations)
      .append("</th><th scope=\"col\" class=\"share\"></th></tr></thead>\n<tbody>\n");
  for (const page_band& band : in.bands) {
    const bool empty = band.stations <= 0;
    out.append(empty ? "<tr class=\"empty\"><td>" : "<tr><td>");
    append_text(out, band.label);
    // An empty band leaves no file behind.
    out.append("</td><td>");
    if (!empty) append_text(out, band.file);
    out.append("</td><td class=\"n\">");
    append_number(out, band.stations);
    out.append(R"(</td><td class="share"><span class="bar" style="width: )");
    append_share(out, band.stations, most);
    out.append("\"></span></td></tr>\n");
  }
  out.append("</tbody>\n<tfoot><tr><th scope=\"row\" colspan=\"2\">")
      .append(w.total)
      .append("</th><td class=\"n\">");
  append_number(out, in.total);
  out.append("</td><td></td></tr></tfoot>\n</table>\n");
}

void append_station(std::string& out, const page_station& s, const page_words& w) {
  if (s.call.empty()) {
    out.append("<li><span class=\"call none\">").append(w.no_call).append("</span>");
  } else {
    out.append(text_width(s.call) > LONG_STATION ? "<li><span class=\"call long\">"
                                                 : "<li><span class=\"call\">");
    append_text(out, s.call);
    out.append("</span>");
  }
  if (!s.mode.empty()) {
    out.append("<span class=\"mode\">");
    append_text(out, s.mode);
    out.append("</span>");
  }
  out.append("</li>\n");
}

// The page as it is written, handed on a piece at a time.
struct page_flow {
  const page_put& put;
  std::string text = {};
  bool failed = false;

  // Hands on what is written so far once it makes a piece, or at the end.
  void pass_on(bool at_end = false) {
    if (text.size() < PAGE_PIECE && !at_end) return;
    if (!failed && !text.empty()) failed = !put(text);
    text.clear();
  }
};

void append_band(page_flow& flow, const page_input& in, std::size_t b, const page_words& w) {
  std::string& out = flow.text;
  const page_band& band = in.bands[b];
  out.append(R"(<section class="band" id=")");
  append_page_name(out, b);
  out.append("\">\n<p class=\"running\">");
  append_text(out, in.log_name);
  out.append(" \xC2\xB7 ");
  append_text(out, band.file);
  out.append("</p>\n<h2>");
  append_text(out, band.label);
  out.append(" <span class=\"count\">");
  append_count(out, band.stations, w);
  out.append("</span></h2>\n<div class=\"sheet\">\n<p class=\"fewer\">");
  out.append(w.fewer_before);
  append_number(out, stations_a_line(in));
  out.append(w.fewer_after).append("</p>\n");
  for (const page_group& group : band.groups) {
    out.append("<div class=\"group\">\n<h3 lang=\"ja\">");
    out.append(group.heading);
    out.append("</h3>\n<ol class=\"stations\" lang=\"ja\">\n");
    for (const page_station& s : group.stations) {
      append_station(out, s, w);
      flow.pass_on();
    }
    out.append("</ol>\n</div>\n");
  }
  out.append("</div>\n</section>\n");
}

void append_dupes(page_flow& flow, const page_dupes& dupes, const page_words& w) {
  std::string& out = flow.text;
  out.append("<section class=\"dupes\" id=\"dupes\">\n<h2>").append(w.duplicates).append("</h2>\n");
  if (dupes.count == 0) {
    out.append("<p>").append(w.no_duplicates).append("</p>\n");
  } else {
    out.append("<pre lang=\"ja\">");
    std::string line;
    for (std::size_t i = 0; i < dupes.count; ++i) {
      line.clear();
      dupes.append_line(i, w.dupe, line);
      append_text(out, line);
      out.append("\n");
      flow.pass_on();
    }
    out.append("</pre>\n");
  }
  out.append("</section>\n");
}

}  // namespace

page_dupes page_dupes_of(std::vector<std::string> lines) {
  const std::size_t count = lines.size();
  return {count, [lines = std::move(lines)](std::size_t i, const dupe_words&, std::string& to) {
            to.append(lines[i]);
          }};
}

page_language language_of_locale(std::string_view name) {
  return name.starts_with("ja") ? page_language::japanese : page_language::english;
}

bool write_html_page(const page_input& in, const page_put& put) {
  const page_words& w = words_of(in.language);
  page_flow flow{put};
  std::string& out = flow.text;
  out.append("<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"")
      .append(w.lang)
      .append(
          "\">\n<head>\n<meta charset=\"utf-8\" />\n"
          "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\" />\n<title>");
  append_text(out, in.log_name);
  out.append(w.title).append("</title>\n");
  append_style(out, in, w);
  out.append("</head>\n<body>\n");
  append_title(out, in, w);
  append_report(out, in, w);
  for (std::size_t b = 0; b < in.bands.size(); ++b)
    if (in.bands[b].stations > 0) append_band(flow, in, b, w);
  if (in.dupes) append_dupes(flow, *in.dupes, w);
  out.append("</body>\n</html>\n");
  flow.pass_on(true);
  return !flow.failed;
}
