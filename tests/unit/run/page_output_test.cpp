#include "run/page_output.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "check/own_call.h"

namespace {

constexpr std::int64_t DAY = 86400;

}  // namespace

TEST(date_made, is_the_utc_day_of_source_date_epoch_else_of_now) {
  struct row {
    const char* epoch;  // null: unset
    std::int64_t now;
    const char* date;
    const char* notes;
  };
  const row rows[] = {
      {"0", 5 * DAY, "1970-01-01", ""},  // the variable wins over the clock
      {"86399", 0, "1970-01-01", ""},    // the day's last second
      {"86400", 0, "1970-01-02", ""},
      {"951782400", 0, "2000-02-29", ""},  // 11016 days: a leap day
      {"253402300799", 0, "9999-12-31", ""},
      {nullptr, 365 * DAY, "1971-01-01", ""},
      {"12x", DAY, "1970-01-02",
       "tarvik: SOURCE_DATE_EPOCH=12x is not a count of seconds; today's date is used\n"},
      // Past the last day four digits show: no count either.
      {"253402300800", DAY, "1970-01-02",
       "tarvik: SOURCE_DATE_EPOCH=253402300800 is not a count of seconds; today's date is "
       "used\n"},
  };
  for (const row& r : rows) {
    std::string notes;
    EXPECT_EQ(date_made(r.epoch, r.now, notes), r.date) << (r.epoch ? r.epoch : "unset");
    EXPECT_EQ(notes, r.notes) << (r.epoch ? r.epoch : "unset");
  }
}

TEST(page_of, names_the_owner_a_text_log_names_and_none_for_a_saved_file) {
  struct row {
    bool saved;
    const char* owner;
    const char* contest;
  };
  const row rows[] = {
      {false, "JA1ZZZ", "ALL JA"}, {true, "", ""},  // what its start seemed to name is no header
  };
  for (const row& r : rows) {
    options opts;
    opts.language = page_language::english;
    sheets_built sheets;
    const page_input page =
        page_of({"LOG.ZLO", "zLog", "zLog", r.saved, {"JA1ZZZ", "ALL JA", {}, {}, {}}}, opts,
                sheets, "2024-05-31");
    EXPECT_EQ(page.owner, r.owner) << r.saved;
    EXPECT_EQ(page.contest, r.contest) << r.saved;
  }
}

// The page names the owner as the check takes it for the log's own call: the
// same reading, the same spelling.
TEST(page_of, names_the_owner_as_the_check_reads_it) {
  struct row {
    const char* header;
    const char* owner;
  };
  const row rows[] = {
      {"ja1zzz", "JA1ZZZ"},
      {"JA1ZZZ/1", "JA1ZZZ/1"},
      {"MY STATION", ""},  // no call: the check takes the file name's instead
      {"TEST", ""},
  };
  for (const row& r : rows) {
    options opts;
    sheets_built sheets;
    const page_input page =
        page_of({"LOG.CBR", "Cabrillo", "Cabrillo", false, {r.header, "", {}, {}, {}}}, opts,
                sheets, "2024-05-31");
    EXPECT_EQ(page.owner, r.owner) << r.header;
    const std::string start = std::string("START-OF-LOG: 3.0\nCALLSIGN: ") + r.header + "\n";
    const std::string checked = own_call_of(start, "JH2XYZ.LOG");
    EXPECT_EQ(checked, *r.owner != '\0' ? r.owner : "JH2XYZ") << r.header;
  }
}

TEST(page_of, carries_the_run_and_its_sheets) {
  options opts;
  opts.per_line = 5;
  opts.by_mode = true;
  opts.dupes = true;
  opts.language = page_language::japanese;
  sheets_built sheets;
  sheets.total = 7;
  sheets.page_bands.push_back({"14MHz", "LOG.20D", 7, {}});
  // QA1ABC in CW on 14 MHz (band 3) at line 4, first at line 2.
  sheets.dupes.naming = {"LOG.TXT", true, false};
  sheets.dupes.names = {{"QA1ABC", "CW"}};
  sheets.dupes.found = {{0, 4, 2, 3, 0}};
  const page_input page =
      page_of({"LOG.TXT", "zLog-type DOS text", "zLog形式のDOSテキスト", false, {}}, opts, sheets,
              std::string("2024-05-31"));
  EXPECT_EQ(page.log_name, "LOG.TXT");
  // The Japanese page names the kind in Japanese, the English page in English.
  EXPECT_EQ(page.format_name, "zLog形式のDOSテキスト");
  EXPECT_EQ(page.made, "2024-05-31");
  EXPECT_EQ(page.per_line, 5);
  EXPECT_TRUE(page.by_mode);
  EXPECT_EQ(page.total, 7);
  EXPECT_EQ(page.language, page_language::japanese);
  ASSERT_EQ(page.bands.size(), 1U);
  EXPECT_EQ(page.bands[0].file, "LOG.20D");
  ASSERT_TRUE(page.dupes.has_value());
  ASSERT_EQ(page.dupes->count, 1U);
  std::string line;
  page.dupes->append_line(0, ENGLISH_DUPE_WORDS, line);
  EXPECT_EQ(line, "LOG.TXT:4: QA1ABC on 14MHz CW worked before at line 2");

  // Not asked for: the page has no list of them, not an empty one.
  opts.dupes = false;
  EXPECT_FALSE(page_of({"LOG.TXT", "zLog", "zLog", false, {}}, opts, sheets, "2024-05-31").dupes);
  opts.language = page_language::english;
  EXPECT_EQ(page_of({"LOG.TXT", "zLog-type DOS text", "zLog形式のDOSテキスト", false, {}}, opts,
                    sheets, "2024-05-31")
                .format_name,
            "zLog-type DOS text");
}
