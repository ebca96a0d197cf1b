#include "sheet/html_page.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/page_text.h"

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
       {{"\xEF\xBC\xA3", {{"QA1ABC", ""}, {"QA2XBC", ""}}}, {"\xEF\xBC\xAB", {{"QD6K", ""}}}}},
      {"3.5MHz", "SAMPLE.80D", 0, {}},
      {"7MHz", "SAMPLE.40D", 1, {{"\xEF\xBC\xBA", {{"QA8ZZ", ""}}}}},
  };
  in.total = 4;
  return in;
}

// The text from `from` up to `to` (the end when not found), both searched
// for from `start` on.
std::string between(const std::string& page, const std::string& from, const std::string& to,
                    std::size_t start = 0) {
  const std::size_t begin = page.find(from, start);
  // A missing start gives an empty string, so a comparison fails with a readable difference
  // instead of substr throwing.
  if (begin == std::string::npos) return "";
  // The search starts behind `from`, so an end text that also occurs inside `from` is not taken.
  // The result keeps `from` and leaves `to` out.
  const std::size_t end = page.find(to, begin + from.size());
  return page.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

std::size_t count_of(const std::string& page, const std::string& what) {
  std::size_t n = 0;
  // Moves on by one byte after a hit, so overlapping hits would count too.
  for (std::size_t at = page.find(what); at != std::string::npos; at = page.find(what, at + 1)) ++n;
  return n;
}

}  // namespace

TEST(html_page, is_one_standalone_page) {
  const std::string page = test_support::html_page(sample());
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
  const std::string page = test_support::html_page(sample());
  EXPECT_EQ(between(page, "<header", "</header>"),
            "<header class=\"title\">\n<h1 lang=\"ja\">SAMPLE.TXT</h1>\n<dl>\n"
            "<dt>Format</dt><dd>zLog ALL</dd>\n<dt>Made</dt><dd>2026-12-20</dd>\n"
            "<dt>Stations a line</dt><dd>8</dd>\n</dl>\n");
  page_input in = sample();
  in.by_mode = true;
  EXPECT_NE(between(test_support::html_page(in), "<header", "</header>")
                .find("<dt>Stations</dt><dd>once per mode</dd>"),
            std::string::npos);
  // Whose log, of which contest, where the log says; text like any other of it.
  in.owner = "JA9<XYZ";
  in.contest = "\x83\x65\x83\x58\x83\x67 CONTEST";  // テスト in Shift_JIS
  EXPECT_EQ(between(test_support::html_page(in), "<dl>", "<dt>Format"),
            "<dl>\n<dt>Call</dt><dd>JA9&lt;XYZ</dd>\n"
            "<dt>Contest</dt><dd>\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88 CONTEST</dd>\n");
}

TEST(html_page, speaks_the_language_asked_for) {
  page_input in = sample();
  in.owner = "JA9XYZ";
  in.by_mode = true;
  in.dupes = page_dupes_of({});
  in.bands[0].groups[0].stations[0].call = "";
  const std::string english = test_support::html_page(in);
  in.language = page_language::japanese;
  const std::string japanese = test_support::html_page(in);
  EXPECT_TRUE(english.starts_with(
      "<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"en\">"));
  EXPECT_TRUE(japanese.starts_with(
      "<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"ja\">"));
  struct row {
    const char* english;
    const char* japanese;
  };
  const row rows[] = {
      {"<title>SAMPLE.TXT \xE2\x80\x93 dupe sheets</title>",
       "<title>SAMPLE.TXT \xE2\x80\x93 \xE3\x83\x87\xE3\x83\xA5\xE3\x83\xBC\xE3\x83\x97"
       "\xE3\x82\xB7\xE3\x83\xBC\xE3\x83\x88</title>"},
      {"<dt>Call</dt>",
       "<dt>\xE3\x82\xB3\xE3\x83\xBC\xE3\x83\xAB\xE3\x82\xB5\xE3\x82\xA4"
       "\xE3\x83\xB3</dt>"},
      {"<dt>Made</dt>", "<dt>\xE4\xBD\x9C\xE6\x88\x90\xE6\x97\xA5</dt>"},
      {"<dd>once per mode</dd>",
       "<dd>\xE3\x83\xA2\xE3\x83\xBC\xE3\x83\x89\xE3\x81\x94\xE3\x81\xA8\xE3\x81\xAB"
       "1\xE5\xB1\x80</dd>"},
      {"<th scope=\"col\">Band</th>",
       "<th scope=\"col\">\xE3\x83\x90\xE3\x83\xB3\xE3\x83\x89</th>"},
      {">Total</th>", ">\xE5\x90\x88\xE8\xA8\x88</th>"},
      {"<span class=\"count\">1 station</span>", "<span class=\"count\">1\xE5\xB1\x80</span>"},
      {"<span class=\"call none\">(no call)</span>",
       "<span class=\"call none\">(\xE3\x82\xB3\xE3\x83\xBC\xE3\x83\xAB\xE3\x81\xAA\xE3\x81"
       "\x97)</span>"},
      {"<h2>Duplicates</h2>", "<h2>\xE9\x87\x8D\xE8\xA4\x87QSO</h2>"},
      {"<p>No duplicates</p>", "<p>\xE9\x87\x8D\xE8\xA4\x87\xE3\x81\xAA\xE3\x81\x97</p>"},
      {"content: \"JA9XYZ \\B7  SAMPLE.TXT \\B7  Duplicates\";",
       "content: \"JA9XYZ \\B7  SAMPLE.TXT \\B7  \xE9\x87\x8D\xE8\xA4\x87QSO\";"},
  };
  for (const row& r : rows) {
    EXPECT_NE(english.find(r.english), std::string::npos) << r.english;
    EXPECT_EQ(english.find(r.japanese), std::string::npos) << r.english;
    EXPECT_NE(japanese.find(r.japanese), std::string::npos) << r.english;
    EXPECT_EQ(japanese.find(r.english), std::string::npos) << r.english;
  }
}

namespace {

// The words of two letters or more in `text`.
std::set<std::string> latin_words(const std::string& text) {
  static const std::regex word("[A-Za-z]{2,}");
  std::set<std::string> words;
  for (std::sregex_iterator at(text.begin(), text.end(), word), end; at != end; ++at)
    words.insert(at->str());
  return words;
}

// What a reader of the page sees: the text between its tags and the words of its
// margins (the style's quoted strings), with the style's rules and the markup left out.
std::string shown_text(const std::string& page) {
  const std::size_t style = page.find("<style>");
  const std::size_t style_end = page.find("</style>");
  std::string shown;
  static const std::regex quoted("content: \"([^\"]*)\"");
  const std::string rules = page.substr(style, style_end - style);
  for (std::sregex_iterator at(rules.begin(), rules.end(), quoted), end; at != end; ++at)
    shown.append((*at)[1].str()).append(" ");
  static const std::regex tag("<[^>]*>");
  return shown + std::regex_replace(page.substr(style_end), tag, " ");
}

}  // namespace

// The duplicates' lines are the page's words too: on the Japanese page no word of
// the English one is left, but for the log's own (its name, kind, calls, modes, bands).
TEST(html_page, says_every_word_of_its_own_in_japanese) {
  page_input in = sample();
  in.owner = "JA9XYZ";
  in.by_mode = true;
  in.per_line = 20;  // fewer fit: the note is shown
  in.bands[0].groups[0].stations[0] = {"", "CW"};
  in.bands[0].groups[0].stations[1].mode = "SSB";
  // Filled in field by field: MinGW's GCC 12 takes the braced form's strings
  // for uninitialised.
  dupe_list text_log;
  text_log.naming = {"SAMPLE.TXT", true, false};
  text_log.names = {{"QA1ABC", "CW"}};
  text_log.found = {{0, 4, 2, 0, 0}};
  dupe_list saved;
  saved.naming = {"SAMPLE.ZLO", false, true};
  saved.names = {{"QA8ZZ", ""}};
  saved.found = {{0, 9, 3, 2, 0}};
  struct row {
    const dupe_list* list;
    const char* english;
    const char* japanese;
  };
  const row rows[] = {
      {&text_log, "SAMPLE.TXT:4: QA1ABC on 1.9MHz CW worked before at line 2",
       // 2行目で交信済み: worked at line 2
       "SAMPLE.TXT:4: QA1ABC 1.9MHz CW 2\xE8\xA1\x8C\xE7\x9B\xAE\xE3\x81\xA7\xE4\xBA\xA4"
       "\xE4\xBF\xA1\xE6\xB8\x88\xE3\x81\xBF"},
      {&saved, "SAMPLE.ZLO:#9: QA8ZZ on 7MHz worked before at #3",
       // #3で交信済み: worked at QSO #3
       "SAMPLE.ZLO:#9: QA8ZZ 7MHz #3\xE3\x81\xA7\xE4\xBA\xA4\xE4\xBF\xA1\xE6\xB8\x88"
       "\xE3\x81\xBF"},
  };
  for (const row& r : rows) {
    const dupe_list& list = *r.list;
    in.dupes = page_dupes{1, [&list](std::size_t i, const dupe_words& words, std::string& to) {
                            append_dupe_line(list, i, words, to);
                          }};
    in.language = page_language::english;
    const std::string english = test_support::html_page(in);
    in.language = page_language::japanese;
    const std::string japanese = test_support::html_page(in);
    EXPECT_NE(english.find(std::string("<pre lang=\"ja\">") + r.english + "\n</pre>"),
              std::string::npos)
        << r.english;
    EXPECT_NE(japanese.find(std::string("<pre lang=\"ja\">") + r.japanese + "\n</pre>"),
              std::string::npos)
        << r.japanese;
    // The log's own words, whatever the language, are all the Latin letters it shows.
    std::set<std::string> own;
    for (const std::string& text :
         {in.log_name, in.format_name, in.owner, list.naming.log_name, std::string("CW SSB QSO")})
      own.merge(latin_words(text));
    for (const page_band& band : in.bands) {
      own.merge(latin_words(band.label + " " + band.file));
      for (const page_group& group : band.groups)
        for (const page_station& s : group.stations) own.merge(latin_words(s.call + " " + s.mode));
    }
    for (const station_name& name : list.names) own.merge(latin_words(name.call));
    std::set<std::string> english_only;
    for (const std::string& w : latin_words(shown_text(japanese)))
      if (!own.contains(w)) english_only.insert(w);
    EXPECT_EQ(english_only, std::set<std::string>{}) << r.japanese;
    // The English page shows words of its own: the test would see them.
    EXPECT_TRUE(latin_words(shown_text(english)).contains("worked"));
    EXPECT_TRUE(latin_words(shown_text(english)).contains("Fewer"));
  }
}

TEST(language_of_locale, is_japanese_for_a_name_that_starts_with_ja) {
  struct row {
    const char* name;
    page_language language;
  };
  const row rows[] = {
      {"ja_JP.UTF-8", page_language::japanese},
      {"ja-JP", page_language::japanese},
      {"ja", page_language::japanese},
      {"en_US.UTF-8", page_language::english},
      {"C", page_language::english},
      {"", page_language::english},
      {"JA_JP", page_language::english},  // locale names are lower case
  };
  for (const row& r : rows) EXPECT_EQ(language_of_locale(r.name), r.language) << r.name;
}

TEST(html_page, reports_every_band_in_order_with_bars_and_the_total) {
  const std::string page = test_support::html_page(sample());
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
    in.bands = {{"1.9MHz", "A.19D", r.stations, {{"\xEF\xBC\xA1", {{"A", ""}}}}},
                {"3.5MHz", "A.80D", r.most, {{"\xEF\xBC\xA1", {{"B", ""}}}}}};
    const std::string first = between(test_support::html_page(in), "<tbody>\n<tr", "</tr>");
    const std::string want = std::string("style=\"width: ") + r.width + "\"";
    EXPECT_NE(first.find(want), std::string::npos) << r.stations << "/" << r.most << ": " << first;
  }
}

TEST(html_page, gives_each_band_with_stations_a_section_in_band_order) {
  const std::string page = test_support::html_page(sample());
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
  const std::string page = test_support::html_page(sample());
  const std::string band_1 = between(page, "id=\"band-1\"", "</section>");
  EXPECT_EQ(between(band_1, "<div class=\"group", "</section>"),
            "<div class=\"group\">\n<h3 lang=\"ja\">\xEF\xBC\xA3</h3>\n"  // full-width C
            "<ol class=\"stations\" lang=\"ja\">\n"
            "<li><span class=\"call\">QA1ABC</span></li>\n"
            "<li><span class=\"call\">QA2XBC</span></li>\n"
            "</ol>\n</div>\n"
            "<div class=\"group\">\n<h3 lang=\"ja\">\xEF\xBC\xAB</h3>\n"  // full-width K
            "<ol class=\"stations\" lang=\"ja\">\n"
            "<li><span class=\"call\">QD6K</span></li>\n"
            "</ol>\n</div>\n</div>\n");
  const std::string band_3 = between(page, "id=\"band-3\"", "</section>");
  EXPECT_NE(band_3.find(">QA8ZZ<"), std::string::npos);
  EXPECT_EQ(band_3.find(">QA1ABC<"), std::string::npos);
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
    const std::string page = test_support::html_page(in);
    EXPECT_NE(page.find(std::string("<span class=\"call\">") + r.shown + "</span>"),
              std::string::npos)
        << r.call;
  }
  page_input in = sample();
  in.log_name = "<A&B>";
  const std::string page = test_support::html_page(in);
  EXPECT_NE(page.find("<h1 lang=\"ja\">&lt;A&amp;B&gt;</h1>"), std::string::npos);
  EXPECT_EQ(page.find("<A&"), std::string::npos);
}

TEST(html_page, puts_the_mode_beside_each_station_and_marks_an_empty_call) {
  page_input in = sample();
  in.by_mode = true;
  in.bands = {
      {"1.9MHz",
       "A.19D",
       3,
       {{"\xE3\x80\x80", {{"", "CW"}}}, {"\xEF\xBC\xA3", {{"QA1ABC", "CW"}, {"QA1ABC", "SSB"}}}}}};
  const std::string page = test_support::html_page(in);
  EXPECT_NE(page.find("<li><span class=\"call none\">(no call)</span><span class=\"mode\">CW</span>"
                      "</li>\n<"),
            std::string::npos);
  EXPECT_NE(page.find("<li><span class=\"call\">QA1ABC</span><span class=\"mode\">CW</span></li>\n"
                      "<li><span class=\"call\">QA1ABC</span><span class=\"mode\">SSB</span></li>"),
            std::string::npos);
  EXPECT_EQ(test_support::html_page(sample()).find("class=\"mode\""), std::string::npos);
}

// The run refuses a Num below one; the page, given one, still shows a line
// of one station.
TEST(html_page, shows_at_least_one_station_a_line) {
  struct row {
    int per_line;
    const char* shown;
  };
  const row rows[] = {{0, "1"}, {-3, "1"}, {1, "1"}, {5, "5"}};
  for (const row& r : rows) {
    page_input in = sample();
    in.per_line = r.per_line;
    const std::string page = test_support::html_page(in);
    EXPECT_NE(page.find(std::string("<dt>Stations a line</dt><dd>") + r.shown + "</dd>"),
              std::string::npos)
        << r.per_line;
    EXPECT_NE(page.find(std::string("<p class=\"fewer\">Fewer than ") + r.shown + " stations"),
              std::string::npos)
        << r.per_line;
    EXPECT_NE(page.find(std::string(") / ") + r.shown + " - 0.1px"), std::string::npos)
        << r.per_line;
  }
}

TEST(html_page, lays_stations_out_as_many_a_line_as_fit_and_no_more_than_asked) {
  // The widest station in tenths of a ch gives each column's least width; a
  // share of the line's count its most. The sheet's note shows where the
  // heading's 3ch, the stations and the 1ch gaps between them are wider.
  struct row {
    int per_line;
    std::vector<page_station> stations;
    const char* grid;
    const char* fewer_below;
  };
  const row rows[] = {
      {8, {{"QA1ABC", ""}}, "max(6ch, (100% - 7ch) / 8 - 0.1px)", "not (min-width: 58ch)"},
      {16,
       {{"JP3KA/0", ""}, {"JQ2EJV/1", ""}},
       "max(8ch, (100% - 15ch) / 16 - 0.1px)",
       "not (min-width: 146ch)"},
      {0, {{"Q", ""}}, "max(1ch, (100% - 0ch) / 1 - 0.1px)", "not (min-width: 4ch)"},
      // A mode at three quarters of the size, half a ch behind its call.
      {4, {{"QA1ABC", "SSB"}}, "max(8.8ch, (100% - 3ch) / 4 - 0.1px)", "not (min-width: 41.2ch)"},
      // A two-byte character is two wide; the page's own words have their width.
      {2, {{"\x83\x65X", ""}}, "max(3ch, (100% - 1ch) / 2 - 0.1px)", "not (min-width: 10ch)"},
      {2, {{"", ""}, {"Q", ""}}, "max(9ch, (100% - 1ch) / 2 - 0.1px)", "not (min-width: 22ch)"},
      // Past a line's worth it is no call: the column stops growing and it may break.
      {1,
       {{std::string(40, 'Q'), ""}},
       "max(32ch, (100% - 0ch) / 1 - 0.1px)",
       "not (min-width: 35ch)"},
  };
  for (const row& r : rows) {
    page_input in = sample();
    in.per_line = r.per_line;
    in.bands[2].groups[0].stations = r.stations;
    const std::string page = test_support::html_page(in);
    EXPECT_NE(page.find(std::string("#band-3 ol.stations { grid-template-columns: "
                                    "repeat(auto-fill, minmax(") +
                        r.grid + ", 1fr)); }\n"),
              std::string::npos)
        << r.grid << "\n"
        << between(page, "#band-3 ol", "}");
    EXPECT_NE(page.find(std::string("@container ") + r.fewer_below +
                        " { #band-3 .fewer { display: block; } }\n"),
              std::string::npos)
        << r.fewer_below;
    EXPECT_NE(between(page, "id=\"band-3\"", "</section>")
                  .find(std::string("<p class=\"fewer\">Fewer than ") +
                        std::to_string(std::max(r.per_line, 1)) + " stations a line"),
              std::string::npos);
  }
  // Nothing lets a call break but one too long for any line.
  page_input in = sample();
  in.bands[2].groups[0].stations = {{std::string(40, 'Q'), ""}, {"JP3KA/0", ""}};
  const std::string page = test_support::html_page(in);
  EXPECT_EQ(count_of(page, "overflow-wrap: anywhere"), 2u);  // the log's name, and:
  EXPECT_NE(page.find(".call.long { white-space: normal; overflow-wrap: anywhere; }"),
            std::string::npos);
  EXPECT_NE(page.find("<span class=\"call long\">QQQQ"), std::string::npos);
  EXPECT_NE(page.find("<span class=\"call\">JP3KA/0</span>"), std::string::npos);
  EXPECT_NE(page.find("ol.stations li { display: flex; align-items: baseline; column-gap: .5ch; "
                      "white-space: nowrap; }"),
            std::string::npos);
}

TEST(html_page, prints_each_band_from_a_page_of_its_own_named_in_the_margin) {
  page_input in = sample();
  in.log_name = "Q\"\\<&.TXT";
  const std::string page = test_support::html_page(in);
  const std::string style = between(page, "<style>", "</style>").substr(7);
  EXPECT_NE(style.find("section.band, section.dupes { break-before: page;"), std::string::npos);
  EXPECT_NE(style.find("break-inside: avoid;"), std::string::npos);
  // A4 unless the printer is told otherwise; one heading a printed page, in
  // its margin.
  EXPECT_NE(style.find("@page {\n  size: A4;"), std::string::npos);
  EXPECT_NE(style.find("@media print {"), std::string::npos);
  EXPECT_NE(style.find("  .running { display: none; }\n"), std::string::npos);
  EXPECT_NE(style.find("@page { @top-left { content: \"Q\\22 \\5c \\3c \\26 .TXT\";"),
            std::string::npos);
  // Named pages for the bands with stations only; the name's quote, backslash,
  // '<' and '&' escaped in the CSS string.
  EXPECT_NE(style.find("#band-1 { page: band-1; }\n@page band-1 { @top-left { content: "
                       "\"Q\\22 \\5c \\3c \\26 .TXT \\B7  1.9MHz\"; } }\n"),
            std::string::npos);
  EXPECT_NE(style.find("@page band-3 { @top-left"), std::string::npos);
  EXPECT_EQ(style.find("band-2"), std::string::npos);
  EXPECT_EQ(style.find("@page dupes"), std::string::npos);
  in.dupes = page_dupes_of({});
  EXPECT_NE(test_support::html_page(in).find(
                "#dupes { page: dupes; }\n@page dupes { @top-left { content: "
                "\"Q\\22 \\5c \\3c \\26 .TXT \\B7  Duplicates\"; } }\n"),
            std::string::npos);
  EXPECT_EQ(style.find('<'), std::string::npos);
  EXPECT_EQ(style.find('&'), std::string::npos);
}

TEST(html_page, ends_with_the_duplicates_when_they_were_asked_for) {
  page_input in = sample();
  EXPECT_EQ(test_support::html_page(in).find("<section class=\"dupes\""), std::string::npos);
  in.dupes = page_dupes_of({});
  EXPECT_NE(test_support::html_page(in).find(
                "<section class=\"dupes\" id=\"dupes\">\n<h2>Duplicates</h2>\n"
                "<p>No duplicates</p>\n</section>\n</body>"),
            std::string::npos);
  in.dupes = page_dupes_of({"1.9MHz  QA1ABC   0301 0302", "7MHz    Q<&A    1200"});
  const std::string page = test_support::html_page(in);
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
      {"duplicate", [](page_input& in, const std::string& t) { in.dupes = page_dupes_of({t}); }},
  };
  for (const row& r : rows) {
    page_input in = sample();
    r.set(in, "Q<b>&amp;\"");
    const std::string page = test_support::html_page(in);
    EXPECT_NE(page.find("Q&lt;b&gt;&amp;amp;&quot;"), std::string::npos) << r.what;
    EXPECT_EQ(page.find("<b>"), std::string::npos) << r.what;
    EXPECT_EQ(page.find("Q<"), std::string::npos) << r.what;
  }
}

TEST(write_html_page, hands_the_page_on_in_pieces_never_whole) {
  // A page of long calls is as long as its log: it goes out in pieces of
  // PAGE_PIECE, each passed over by at most one station or duplicate's line,
  // and the pieces make the page.
  const std::string call(20000, 'Q');
  page_input in = sample();
  for (int i = 0; i < 40; ++i) in.bands[0].groups[0].stations.push_back({call, ""});
  in.dupes = page_dupes_of(std::vector<std::string>(20, call));
  std::vector<std::size_t> sizes;
  std::string joined;
  EXPECT_TRUE(write_html_page(in, [&](std::string_view piece) {
    sizes.push_back(piece.size());
    joined.append(piece);
    return true;
  }));
  EXPECT_EQ(joined, test_support::html_page(in));
  EXPECT_GT(sizes.size(), joined.size() / (PAGE_PIECE + call.size() + 100));
  for (const std::size_t size : sizes) EXPECT_LT(size, PAGE_PIECE + call.size() + 100);
  // A piece that cannot be put ends the writing.
  int puts = 0;
  EXPECT_FALSE(write_html_page(in, [&](std::string_view) { return ++puts == 1; }));
  EXPECT_EQ(puts, 2);
}
