#include "sheet/html_page.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "base/shift_jis_unicode.h"

namespace {

// Calls are read at arm's length off a printed page: 11pt at least. The grid
// of stations takes its column count from the page, everything else is here.
// No '<' or '&' anywhere, so that the style reads the same as XML.
constexpr std::string_view STYLE = R"(
:root { color-scheme: light; }
html {
  font-family: "Noto Sans", "DejaVu Sans", "Segoe UI", Arial, "Noto Sans CJK JP",
    "Hiragino Sans", "Yu Gothic", Meiryo, sans-serif;
  color: #111; background: #fff; line-height: 1.35;
}
body { max-width: 64rem; margin: 1.5rem auto; padding: 0 1.5rem; }
.call, .dupes pre {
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
.report tr.empty td { color: #888; }
.report tr.empty .bar { display: none; }
.report tfoot th, .report tfoot td { border-top: 2px solid #222; border-bottom: none; }
section.band, section.dupes { break-before: page; margin-top: 2.5rem; }
.running {
  margin: 0; padding-bottom: .15rem; border-bottom: 1px solid #bbb; color: #555; font-size: .8rem;
}
h2 { font-size: 1.5rem; margin: .35rem 0 .6rem; }
h2 .count { font-weight: normal; font-size: 1rem; color: #444; }
.group {
  display: grid; grid-template-columns: 2.4rem 1fr; align-items: baseline;
  border-top: 1px solid #ddd; padding: .3rem 0; break-inside: avoid;
}
.group h3 {
  margin: 0; font-size: 1.15rem;
  font-family: "Noto Sans CJK JP", "Hiragino Sans", "Yu Gothic", Meiryo, "MS Gothic",
    "Microsoft YaHei", sans-serif;
}
ol.stations { list-style: none; margin: 0; padding: 0; display: grid; gap: .15rem .7rem; }
ol.stations li { display: flex; flex-wrap: wrap; align-items: baseline; column-gap: .3rem; }
.call { font-size: 1.05rem; overflow-wrap: anywhere; }
.call.none { color: #888; font-style: italic; }
.mode { font-size: .8rem; color: #444; }
.dupes pre { font-size: .95rem; white-space: pre-wrap; margin: 0; }
@media screen and (max-width: 40rem) {
  body { padding: 0 .75rem; }
  .report th, .report td { padding: .2rem .3rem; }
}
@page {
  margin: 12mm 10mm 14mm;
  @bottom-right { content: counter(page) " / " counter(pages); font-size: 8pt; color: #555; }
}
@media print {
  html { font-size: 10.5pt; }
  body { max-width: none; margin: 0; padding: 0; }
  section.band, section.dupes { margin-top: 0; }
  .group { grid-template-columns: 1.8rem 1fr; }
  ol.stations { gap: .1rem .5rem; }
  .call, .dupes pre { font-size: 11pt; }
  .mode { font-size: 7.5pt; }
  .running { font-size: 8pt; }
}
)";

// A character that means something where a text goes, and what stands for it.
struct escape {
  char32_t code;
  std::string_view as;
};

// In element content and quoted attributes.
constexpr escape HTML_ESCAPES[] = {
    {U'<', "&lt;"}, {U'>', "&gt;"}, {U'&', "&amp;"}, {U'"', "&quot;"}};

// Inside a quoted CSS string, within a style element: a quote or backslash
// would end or bend the string, and '<' or '&' would be markup to an XML
// reader, so those go as hexadecimal escapes.
constexpr escape CSS_ESCAPES[] = {
    {U'"', "\\22 "}, {U'\\', "\\5c "}, {U'<', "\\3c "}, {U'&', "\\26 "}};

// The log's bytes, Shift_JIS, in UTF-8, the table's characters escaped.
void append_escaped(std::string& out, std::string_view bytes, std::span<const escape> table) {
  for (std::size_t at = 0; at < bytes.size();) {
    const shift_jis_char c = read_shift_jis(bytes, at);
    at += c.size;
    const auto found =
        std::find_if(table.begin(), table.end(), [&](const escape& e) { return e.code == c.code; });
    if (found != table.end())
      out.append(found->as);
    else
      append_utf8(out, c.code);
  }
}

void append_text(std::string& out, std::string_view bytes) {
  append_escaped(out, bytes, HTML_ESCAPES);
}

void append_css_text(std::string& out, std::string_view bytes) {
  append_escaped(out, bytes, CSS_ESCAPES);
}

void append_number(std::string& out, std::int64_t n) { out.append(std::to_string(n)); }

void append_count(std::string& out, std::int32_t stations) {
  append_number(out, stations);
  out.append(stations == 1 ? " station" : " stations");
}

// A bar's width as a share of the longest, in tenths of a percent.
void append_share(std::string& out, std::int32_t stations, std::int32_t most) {
  const std::int64_t tenths =
      most <= 0 ? 0 : (std::int64_t{std::max(stations, 0)} * 1000 + most / 2) / most;
  append_number(out, tenths / 10);
  if (tenths % 10 != 0) out.append(".").append(std::to_string(tenths % 10));
  out.append("%");
}

void append_heading(std::string& out, std::uint16_t heading) {
  std::string bytes;
  if (heading > 0xFF) bytes.push_back(static_cast<char>(heading >> 8));
  bytes.push_back(static_cast<char>(heading & 0xFF));
  append_text(out, bytes);
}

// A band's section is a named page of its own, so that the printed pages it
// fills carry its name in their margin.
void append_page_name(std::string& out, std::size_t band) {
  out.append("band-");
  append_number(out, static_cast<std::int64_t>(band) + 1);
}

void append_style(std::string& out, const page_input& in) {
  out.append("<style>");
  out.append(STYLE);
  out.append("ol.stations { grid-template-columns: repeat(");
  append_number(out, std::max(in.per_line, 1));
  out.append(", minmax(0, 1fr)); }\n");
  // A phone cannot show a sheet's line: as many columns as fit instead.
  out.append(
      "@media screen and (max-width: 40rem) { ol.stations { grid-template-columns: "
      "repeat(auto-fill, minmax(7.5rem, 1fr)); } }\n");
  out.append("@page { @top-left { content: \"");
  append_css_text(out, in.log_name);
  out.append("\"; font-size: 8pt; color: #555; } }\n");
  for (std::size_t b = 0; b < in.bands.size(); ++b) {
    if (in.bands[b].stations <= 0) continue;
    out.append("#");
    append_page_name(out, b);
    out.append(" { page: ");
    append_page_name(out, b);
    out.append("; }\n@page ");
    append_page_name(out, b);
    out.append(" { @top-left { content: \"");
    append_css_text(out, in.log_name);
    out.append(" \\B7  ");
    append_css_text(out, in.bands[b].label);
    out.append("\"; } }\n");
  }
  if (in.dupes) {
    out.append("#dupes { page: dupes; }\n@page dupes { @top-left { content: \"");
    append_css_text(out, in.log_name);
    out.append(" \\B7  Duplicates\"; } }\n");
  }
  out.append("</style>\n");
}

void append_title(std::string& out, const page_input& in) {
  out.append("<header class=\"title\">\n<h1 lang=\"ja\">");
  append_text(out, in.log_name);
  out.append("</h1>\n<dl>\n<dt>Format</dt><dd>");
  append_text(out, in.format_name);
  out.append("</dd>\n<dt>Made</dt><dd>");
  append_text(out, in.made);
  out.append("</dd>\n");
  if (in.by_mode) out.append("<dt>Stations</dt><dd>once per mode</dd>\n");
  out.append("</dl>\n</header>\n");
}

void append_report(std::string& out, const page_input& in) {
  std::int32_t most = 0;
  for (const page_band& band : in.bands) most = std::max(most, band.stations);
  out.append(
      "<table class=\"report\">\n<thead><tr><th scope=\"col\">Band</th><th scope=\"col\">File</th>"
      "<th scope=\"col\" class=\"n\">Stations</th><th scope=\"col\" class=\"share\">"
      "</th></tr></thead>\n<tbody>\n");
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
  out.append("</tbody>\n<tfoot><tr><th scope=\"row\" colspan=\"2\">Total</th><td class=\"n\">");
  append_number(out, in.total);
  out.append("</td><td></td></tr></tfoot>\n</table>\n");
}

void append_station(std::string& out, const page_station& s) {
  if (s.call.empty()) {
    out.append("<li><span class=\"call none\">(no call)</span>");
  } else {
    out.append("<li><span class=\"call\">");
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

void append_band(std::string& out, const page_input& in, std::size_t b) {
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
  append_count(out, band.stations);
  out.append("</span></h2>\n");
  for (const page_group& group : band.groups) {
    out.append("<div class=\"group\">\n<h3 lang=\"ja\">");
    append_heading(out, group.heading);
    out.append("</h3>\n<ol class=\"stations\" lang=\"ja\">\n");
    for (const page_station& s : group.stations) append_station(out, s);
    out.append("</ol>\n</div>\n");
  }
  out.append("</section>\n");
}

void append_dupes(std::string& out, const std::vector<std::string>& dupes) {
  out.append("<section class=\"dupes\" id=\"dupes\">\n<h2>Duplicates</h2>\n");
  if (dupes.empty()) {
    out.append("<p>No duplicates</p>\n");
  } else {
    out.append("<pre lang=\"ja\">");
    for (const std::string& line : dupes) {
      append_text(out, line);
      out.append("\n");
    }
    out.append("</pre>\n");
  }
  out.append("</section>\n");
}

}  // namespace

std::string html_page(const page_input& in) {
  std::string out;
  out.append(
      "<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"en\">\n<head>\n"
      "<meta charset=\"utf-8\" />\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\" />\n<title>");
  append_text(out, in.log_name);
  out.append(" \xE2\x80\x93 dupe sheets</title>\n");
  append_style(out, in);
  out.append("</head>\n<body>\n");
  append_title(out, in);
  append_report(out, in);
  for (std::size_t b = 0; b < in.bands.size(); ++b)
    if (in.bands[b].stations > 0) append_band(out, in, b);
  if (in.dupes) append_dupes(out, *in.dupes);
  out.append("</body>\n</html>\n");
  return out;
}
