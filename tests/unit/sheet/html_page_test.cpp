#include "sheet/html_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Three of the bands, the middle one empty; the first with two groups.
page_input sample() {
  page_input in;
  in.log_name = "SAMPLE.TXT";
  in.format_name = "zLog ALL";
  in.made = "2026-12-20";
  in.per_line = 8;
  in.by_mode = false;
  in.bands = {
      {"1.9MHz",
       "SAMPLE.19D",
       3,
       {{0x8262, {{"QA1ABC", ""}, {"QA2XBC", ""}}}, {0x826A, {{"QD6K", ""}}}}},
      {"3.5MHz", "SAMPLE.80D", 0, {}},
      {"7MHz", "SAMPLE.40D", 1, {{0x8279, {{"QA8ZZ", ""}}}}},
  };
  in.total = 4;
  return in;
}

// The text from `from` up to `to` (the end when not found), both searched
// for from `start` on.
std::string between(const std::string& page, const std::string& from, const std::string& to,
                    std::size_t start = 0) {
  const std::size_t begin = page.find(from, start);
  if (begin == std::string::npos) return "";
  const std::size_t end = page.find(to, begin + from.size());
  return page.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

std::size_t count_of(const std::string& page, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = page.find(what); at != std::string::npos; at = page.find(what, at + 1)) ++n;
  return n;
}

}  // namespace

TEST(html_page, is_one_standalone_page) {
  const std::string page = html_page(sample());
  EXPECT_EQ(
      page.rfind("<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"en\">", 0),
      0u);
  EXPECT_NE(page.find("<meta charset=\"utf-8\" />"), std::string::npos);
  EXPECT_NE(page.find("<title>SAMPLE.TXT \xE2\x80\x93 dupe sheets</title>"), std::string::npos);
  EXPECT_EQ(count_of(page, "<style>"), 1u);
  EXPECT_EQ(page.substr(page.size() - 16), "</body>\n</html>\n");
  // Nothing that runs or is fetched.
  for (const char* outside : {"<script", "src=", "href=", "url(", "@import", "<link"})
    EXPECT_EQ(page.find(outside), std::string::npos) << outside;
}

TEST(html_page, heads_the_page_with_log_format_and_date) {
  const std::string page = html_page(sample());
  EXPECT_EQ(between(page, "<header", "</header>"),
            "<header class=\"title\">\n<h1 lang=\"ja\">SAMPLE.TXT</h1>\n<dl>\n"
            "<dt>Format</dt><dd>zLog ALL</dd>\n<dt>Made</dt><dd>2026-12-20</dd>\n</dl>\n");
  page_input in = sample();
  in.by_mode = true;
  EXPECT_NE(between(html_page(in), "<header", "</header>")
                .find("<dt>Stations</dt><dd>once per mode</dd>"),
            std::string::npos);
}

TEST(html_page, reports_every_band_in_order_with_bars_and_the_total) {
  const std::string page = html_page(sample());
  // The bars' widths are shares of the longest band; an empty band leaves no file.
  EXPECT_EQ(between(page, "<tbody>", "</tbody>"),
            "<tbody>\n"
            "<tr><td>1.9MHz</td><td>SAMPLE.19D</td><td class=\"n\">3</td>"
            "<td class=\"share\"><span class=\"bar\" style=\"width: 100%\"></span></td></tr>\n"
            "<tr class=\"empty\"><td>3.5MHz</td><td></td><td class=\"n\">0</td>"
            "<td class=\"share\"><span class=\"bar\" style=\"width: 0%\"></span></td></tr>\n"
            "<tr><td>7MHz</td><td>SAMPLE.40D</td><td class=\"n\">1</td>"
            "<td class=\"share\"><span class=\"bar\" style=\"width: 33.3%\"></span></td></tr>\n");
  EXPECT_NE(between(page, "<tfoot>", "</tfoot>").find("Total</th><td class=\"n\">4</td>"),
            std::string::npos);
}

TEST(html_page, draws_bars_in_tenths_of_the_longest) {
  struct row {
    std::int32_t stations, most;
    const char* width;
  };
  const row rows[] = {
      {9, 9, "100%"},     {3, 9, "33.3%"}, {2, 9, "22.2%"}, {6, 9, "66.7%"},  // rounded
      {1, 10000, "0%"},                                                       // under a twentieth
      {5, 10000, "0.1%"}, {0, 0, "0%"},                                       // nothing at all
  };
  for (const row& r : rows) {
    page_input in = sample();
    in.bands = {{"1.9MHz", "A.19D", r.stations, {{0x8260, {{"A", ""}}}}},
                {"3.5MHz", "A.80D", r.most, {{0x8260, {{"B", ""}}}}}};
    const std::string first = between(html_page(in), "<tbody>\n<tr", "</tr>");
    const std::string want = std::string("style=\"width: ") + r.width + "\"";
    EXPECT_NE(first.find(want), std::string::npos) << r.stations << "/" << r.most << ": " << first;
  }
}

TEST(html_page, gives_each_band_with_stations_a_section_in_band_order) {
  const std::string page = html_page(sample());
  EXPECT_EQ(count_of(page, "<section class=\"band\""), 2u);
  const std::size_t first = page.find("<section class=\"band\" id=\"band-1\">");
  const std::size_t third = page.find("<section class=\"band\" id=\"band-3\">");
  ASSERT_NE(first, std::string::npos);
  ASSERT_NE(third, std::string::npos);
  EXPECT_LT(first, third);
  EXPECT_EQ(page.find("id=\"band-2\""), std::string::npos);  // empty: no section
  EXPECT_EQ(between(page, "<section class=\"band\" id=\"band-1\">", "<div"),
            "<section class=\"band\" id=\"band-1\">\n"
            "<p class=\"running\">SAMPLE.TXT \xC2\xB7 SAMPLE.19D</p>\n"
            "<h2>1.9MHz <span class=\"count\">3 stations</span></h2>\n");
  EXPECT_NE(page.find("<h2>7MHz <span class=\"count\">1 station</span></h2>"), std::string::npos);
}

TEST(html_page, lists_every_station_under_its_heading_in_its_band) {
  const std::string page = html_page(sample());
  const std::string band_1 = between(page, "id=\"band-1\"", "</section>");
  EXPECT_EQ(between(band_1, "<div", "</section>"),
            "<div class=\"group\">\n<h3 lang=\"ja\">\xEF\xBC\xA3</h3>\n"  // full-width C
            "<ol class=\"stations\" lang=\"ja\">\n"
            "<li><span class=\"call\">QA1ABC</span></li>\n"
            "<li><span class=\"call\">QA2XBC</span></li>\n"
            "</ol>\n</div>\n"
            "<div class=\"group\">\n<h3 lang=\"ja\">\xEF\xBC\xAB</h3>\n"  // full-width K
            "<ol class=\"stations\" lang=\"ja\">\n"
            "<li><span class=\"call\">QD6K</span></li>\n"
            "</ol>\n</div>\n");
  const std::string band_3 = between(page, "id=\"band-3\"", "</section>");
  EXPECT_NE(band_3.find(">QA8ZZ<"), std::string::npos);
  EXPECT_EQ(band_3.find(">QA1ABC<"), std::string::npos);
}

TEST(html_page, shows_headings_as_the_characters_they_are) {
  struct row {
    std::uint16_t heading;
    const char* shown;
  };
  const row rows[] = {
      {0x8260, "\xEF\xBC\xA1"},  // full-width A
      {0x824F, "\xEF\xBC\x90"},  // full-width 0
      {0x8140, "\xE3\x80\x80"},  // full-width space
      {0x00B1, "\xEF\xBD\xB1"},  // a half-width katakana key byte stands as it is
      {0x0000, "\xEF\xBF\xBD"},  // the group of empty keys
      {0x0082, "\xEF\xBF\xBD"},  // a lead byte alone
  };
  for (const row& r : rows) {
    page_input in = sample();
    in.bands = {{"1.9MHz", "A.19D", 1, {{r.heading, {{"A", ""}}}}}};
    EXPECT_NE(html_page(in).find(std::string("<h3 lang=\"ja\">") + r.shown + "</h3>"),
              std::string::npos)
        << r.heading;
  }
}

TEST(html_page, shows_calls_as_text) {
  struct row {
    const char* call;
    const char* shown;
  };
  const row rows[] = {
      {"A<B&C", "A&lt;B&amp;C"},
      {"\"Q>\"", "&quot;Q&gt;&quot;"},
      {"\x82\xA0\xB1/3", "\xE3\x81\x82\xEF\xBD\xB1/3"},  // hiragana a, half-width katakana a
      {"QA\x85\x41",
       "QA\xEF\xBF\xBD"
       "A"},                       // no character: U+FFFD, the A kept
      {"Q\x01", "Q\xEF\xBF\xBD"},  // a control byte
  };
  for (const row& r : rows) {
    page_input in = sample();
    in.bands[0].groups[0].stations[0].call = r.call;
    const std::string page = html_page(in);
    EXPECT_NE(page.find(std::string("<span class=\"call\">") + r.shown + "</span>"),
              std::string::npos)
        << r.call;
  }
  page_input in = sample();
  in.log_name = "<A&B>";
  const std::string page = html_page(in);
  EXPECT_NE(page.find("<h1 lang=\"ja\">&lt;A&amp;B&gt;</h1>"), std::string::npos);
  EXPECT_EQ(page.find("<A&"), std::string::npos);
}

TEST(html_page, puts_the_mode_beside_each_station_and_marks_an_empty_call) {
  page_input in = sample();
  in.by_mode = true;
  in.bands = {{"1.9MHz",
               "A.19D",
               3,
               {{0x8140, {{"", "CW"}}}, {0x8262, {{"QA1ABC", "CW"}, {"QA1ABC", "SSB"}}}}}};
  const std::string page = html_page(in);
  EXPECT_NE(page.find("<li><span class=\"call none\">(no call)</span><span class=\"mode\">CW</span>"
                      "</li>\n<"),
            std::string::npos);
  EXPECT_NE(page.find("<li><span class=\"call\">QA1ABC</span><span class=\"mode\">CW</span></li>\n"
                      "<li><span class=\"call\">QA1ABC</span><span class=\"mode\">SSB</span></li>"),
            std::string::npos);
  EXPECT_EQ(html_page(sample()).find("class=\"mode\""), std::string::npos);
}

TEST(html_page, lays_stations_out_in_a_grid_of_the_line_s_count) {
  struct row {
    int per_line;
    const char* rule;
  };
  const row rows[] = {
      {8, "repeat(8, minmax(0, 1fr))"},
      {3, "repeat(3, minmax(0, 1fr))"},
      {0, "repeat(1, minmax(0, 1fr))"},  // at least one column
  };
  for (const row& r : rows) {
    page_input in = sample();
    in.per_line = r.per_line;
    const std::string page = html_page(in);
    const std::size_t grid =
        page.find(std::string("ol.stations { grid-template-columns: ") + r.rule);
    EXPECT_NE(grid, std::string::npos) << r.per_line;
    // A narrow screen takes as many as fit: a rule that must come after.
    const std::size_t narrow = page.find("@media screen and (max-width: 40rem) { ol.stations");
    EXPECT_NE(narrow, std::string::npos);
    EXPECT_GT(narrow, grid);
  }
}

TEST(html_page, prints_each_band_from_a_page_of_its_own_named_in_the_margin) {
  page_input in = sample();
  in.log_name = "Q\"\\<&.TXT";
  const std::string page = html_page(in);
  const std::string style = between(page, "<style>", "</style>").substr(7);
  EXPECT_NE(style.find("section.band, section.dupes { break-before: page;"), std::string::npos);
  EXPECT_NE(style.find("break-inside: avoid;"), std::string::npos);
  // Named pages for the bands with stations only; the name's quote, backslash,
  // '<' and '&' escaped in the CSS string.
  EXPECT_NE(style.find("#band-1 { page: band-1; }\n@page band-1 { @top-left { content: "
                       "\"Q\\22 \\5c \\3c \\26 .TXT \\B7  1.9MHz\"; } }\n"),
            std::string::npos);
  EXPECT_NE(style.find("@page band-3 { @top-left"), std::string::npos);
  EXPECT_EQ(style.find("band-2"), std::string::npos);
  EXPECT_EQ(style.find("@page dupes"), std::string::npos);
  in.dupes = std::vector<std::string>{};
  EXPECT_NE(html_page(in).find("#dupes { page: dupes; }\n@page dupes { @top-left { content: "
                               "\"Q\\22 \\5c \\3c \\26 .TXT \\B7  Duplicates\"; } }\n"),
            std::string::npos);
  EXPECT_EQ(style.find('<'), std::string::npos);
  EXPECT_EQ(style.find('&'), std::string::npos);
}

TEST(html_page, ends_with_the_duplicates_when_they_were_asked_for) {
  page_input in = sample();
  EXPECT_EQ(html_page(in).find("<section class=\"dupes\""), std::string::npos);
  in.dupes = std::vector<std::string>{};
  EXPECT_NE(html_page(in).find("<section class=\"dupes\" id=\"dupes\">\n<h2>Duplicates</h2>\n"
                               "<p>No duplicates</p>\n</section>\n</body>"),
            std::string::npos);
  in.dupes = std::vector<std::string>{"1.9MHz  QA1ABC   0301 0302", "7MHz    Q<&A    1200"};
  const std::string page = html_page(in);
  EXPECT_NE(page.find("<h2>Duplicates</h2>\n<pre lang=\"ja\">1.9MHz  QA1ABC   0301 0302\n"
                      "7MHz    Q&lt;&amp;A    1200\n</pre>\n</section>\n</body>"),
            std::string::npos);
  EXPECT_EQ(page.find("No duplicates"), std::string::npos);
  // After every band's section.
  EXPECT_GT(page.find("id=\"dupes\""), page.find("id=\"band-3\""));
}

// Every text that comes from the log or the file system reaches the page
// escaped, wherever it stands: none of them can open a tag or an entity.
TEST(html_page, escapes_every_text_it_is_given) {
  struct row {
    const char* what;
    void (*set)(page_input&, const std::string&);
  };
  const row rows[] = {
      {"log name", [](page_input& in, const std::string& t) { in.log_name = t; }},
      {"format name", [](page_input& in, const std::string& t) { in.format_name = t; }},
      {"date", [](page_input& in, const std::string& t) { in.made = t; }},
      {"band label", [](page_input& in, const std::string& t) { in.bands[0].label = t; }},
      {"band file", [](page_input& in, const std::string& t) { in.bands[0].file = t; }},
      {"call",
       [](page_input& in, const std::string& t) { in.bands[0].groups[0].stations[0].call = t; }},
      {"mode",
       [](page_input& in, const std::string& t) {
         in.by_mode = true;
         in.bands[0].groups[0].stations[0].mode = t;
       }},
      {"duplicate", [](page_input& in, const std::string& t) { in.dupes = {{t}}; }},
  };
  for (const row& r : rows) {
    page_input in = sample();
    r.set(in, "Q<b>&amp;\"");
    const std::string page = html_page(in);
    EXPECT_NE(page.find("Q&lt;b&gt;&amp;amp;&quot;"), std::string::npos) << r.what;
    EXPECT_EQ(page.find("<b>"), std::string::npos) << r.what;
    EXPECT_EQ(page.find("Q<"), std::string::npos) << r.what;
  }
}
