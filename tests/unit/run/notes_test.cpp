/*
 * Pins down, word for word, the text a run leaves behind. run_notes takes the log's name, a flag
 * for content past the first line, the tallies, the station count and, where given, the look of
 * the log and a misreading warning; it returns warnings first and the summary line last. Tables
 * vary these inputs and compare the whole string, so the order of the parts is tested along with
 * their wording. The smaller helpers for first-line content and read errors are checked directly.
 */
#include "run/notes.h"

#include <gtest/gtest.h>

namespace {

// Expected when not one QSO was read although the log goes on past its first line. The name inside
// is the one passed to run_notes, so rows using this text must pass LOG.ADI.
const std::string WARNING =
    "tarvik: warning: no QSO of LOG.ADI is on a band this program knows; is it a zLog, CCC, "
    "CTESTWIN, ADIF or Cabrillo export?\n";

// Duplicates are not handed in: they are the QSOs read less the stations, so 12 read and 10
// stations give 2. Each noun takes its singular at exactly 1, while 0 takes the plural.
TEST(run_notes, summary_line_and_warnings) {
  struct row {
    bool more;
    // QSOs read, then the skipped ones by reason, then the QSOs whose call was taken from another
    // place. That last kind still counts as read: 3 read with 1 of them leaves 3 stations and no
    // duplicate.
    distribution_counts counts;
    std::int32_t stations;
    std::string notes;
  };
  // The skipped total is the sum of the reasons, 1 + 2 + 1 = 4, and a reason with a zero tally is
  // left out of the list. No skipped QSO is named one by one in these rows, so the "more" line
  // repeats the full total. In the last row 1 + 2147483647 is 2147483648, one past the largest
  // signed 32-bit number, so the sum needs a wider type.
  const row rows[] = {
      {true,
       {12, {}},
       10,
       "tarvik: 12 QSOs read, 10 stations on the sheets, 2 duplicates removed\n"},
      {true, {1, {}}, 1, "tarvik: 1 QSO read, 1 station on the sheets, 0 duplicates removed\n"},
      {true, {3, {}}, 2, "tarvik: 3 QSOs read, 2 stations on the sheets, 1 duplicate removed\n"},
      // Only a log of more than its first line is worth the warning.
      {false, {0, {}}, 0, "tarvik: 0 QSOs read, 0 stations on the sheets, 0 duplicates removed\n"},
      {true,
       {0, {}},
       0,
       WARNING + "tarvik: 0 QSOs read, 0 stations on the sheets, 0 duplicates removed\n"},
      {true,
       {0, {.unknown_band = 2}},
       0,
       WARNING + "tarvik: warning: 2 QSOs skipped: 2 on no band this program knows\n"
                 "  and 2 more; --skipped names every one\n"
                 "tarvik: 0 QSOs read, 0 stations on the sheets, 0 duplicates removed\n"},
      {true,
       {5, {.no_call = 1, .unknown_band = 2, .cut_short = 1}},
       5,
       "tarvik: warning: 4 QSOs skipped: 1 with no call, 2 on no band this program knows, 1 cut "
       "short\n"
       "  and 4 more; --skipped names every one\n"
       "tarvik: 5 QSOs read, 5 stations on the sheets, 0 duplicates removed\n"},
      {true,
       {5, {.cut_short = 1}},
       4,
       "tarvik: warning: 1 QSO skipped: 1 cut short\n"
       "  and 1 more; --skipped names every one\n"
       "tarvik: 5 QSOs read, 4 stations on the sheets, 1 duplicate removed\n"},
      {true,
       {3, {}, 1},
       3,
       "tarvik: warning: 1 QSO with no call where the log's like lines keep it; the first call "
       "after the sending call taken\n"
       "tarvik: 3 QSOs read, 3 stations on the sheets, 0 duplicates removed\n"},
      // A saved file's damaged records; and a count far past what it holds,
      // whose tally adds up beyond 32 bits.
      {true,
       {1, {.damaged = 2}},
       1,
       "tarvik: warning: 2 QSOs skipped: 2 damaged\n"
       "  and 2 more; --skipped names every one\n"
       "tarvik: 1 QSO read, 1 station on the sheets, 0 duplicates removed\n"},
      {false,
       {0, {.unknown_band = 1, .cut_short = 2147483647}},
       0,
       "tarvik: warning: 2147483648 QSOs skipped: 1 on no band this program knows, 2147483647 "
       "cut short\n"
       "  and 2147483648 more; --skipped names every one\n"
       "tarvik: 0 QSOs read, 0 stations on the sheets, 0 duplicates removed\n"},
  };
  // Look and misreading warning are left at their defaults here, which must behave as for an
  // ordinary text log.
  for (const row& r : rows)
    EXPECT_EQ(run_notes("LOG.ADI", r.more, r.counts, r.stations), r.notes) << r.notes;
}

// A log that is not plain text gets one warning of its own, which replaces both the question about
// the export and the tally of skipped QSOs. Its ending depends on the QSOs read: none gives
// "nothing of it", 1 or more gives "check the" with their number.
TEST(run_notes, names_a_log_that_is_no_text_once) {
  // Shared by the rows that read nothing; the others spell out their own line because their
  // numbers differ.
  const std::string SUMMARY =
      "tarvik: 0 QSOs read, 0 stations on the sheets, 0 duplicates removed\n";
  struct row {
    log_look look;
    distribution_counts counts;
    std::string notes;
  };
  // The positional tallies follow the order no_call, unknown_band, cut_short, so {1, 4, 0} means 5
  // skipped QSOs that must leave no trace in the text.
  const row rows[] = {
      // No question after an export beside it, and no count of skipped
      // QSOs: the warning has said all.
      {log_look::binary,
       {0, {.unknown_band = 3}},
       "tarvik: warning: LOG.ADI: this is not a text log (it holds binary bytes); nothing of it "
       "is on the sheets\n" +
           SUMMARY},
      {log_look::utf16,
       {0, {1, 4, 0}},
       "tarvik: warning: LOG.ADI: this log is UTF-16 text, which this program does not read (save "
       "it as UTF-8 or Shift_JIS); nothing of it is on the sheets\n" +
           SUMMARY},
      // A text log that holds binary further on: its QSOs are to be checked,
      // the lines skipped among its binary bytes are not worth a count.
      {log_look::binary,
       {2, {0, 1, 0}},
       "tarvik: warning: LOG.ADI: this is not a text log (it holds binary bytes); check the 2 "
       "QSOs read from it on the sheets\n"
       "tarvik: 2 QSOs read, 0 stations on the sheets, 2 duplicates removed\n"},
      {log_look::binary,
       {2, {}},
       "tarvik: warning: LOG.ADI: this is not a text log (it holds binary bytes); check the 2 "
       "QSOs read from it on the sheets\n"
       "tarvik: 2 QSOs read, 0 stations on the sheets, 2 duplicates removed\n"},
      {log_look::utf16,
       {1, {}},
       "tarvik: warning: LOG.ADI: this log is UTF-16 text, which this program does not read (save "
       "it as UTF-8 or Shift_JIS); check the 1 QSO read from it on the sheets\n"
       "tarvik: 1 QSO read, 0 stations on the sheets, 1 duplicate removed\n"},
      {log_look::empty, {}, "tarvik: warning: LOG.ADI: this log is empty\n" + SUMMARY},
      {log_look::no_text, {}, "tarvik: warning: LOG.ADI: this log holds no text\n" + SUMMARY},
      {log_look::ctrl_z_first,
       {},
       "tarvik: warning: LOG.ADI: this log ends at a Ctrl-Z before any text\n" + SUMMARY},
  };
  // The flag is true throughout, so a row with no QSO read would get the question about the export
  // if the look did not suppress it. Stations stay 0, which is why 2 QSOs read show as 2
  // duplicates.
  for (const row& r : rows)
    EXPECT_EQ(run_notes("LOG.ADI", true, r.counts, 0, r.look), r.notes) << r.notes;
}

TEST(run_notes, says_a_text_log_looks_misread_before_what_it_skipped) {
  // Finished text, line end included: run_notes is expected to place it unchanged and add nothing
  // to it.
  const std::string MISREAD =
      "tarvik: warning: LOG.ADI: read as ADIF because its start bears the signature of one; 3 "
      "of the 4 calls read from it do not look like calls\n";
  // The same tallies serve all the rows, so differences in the output come from the look alone.
  const distribution_counts counts = {4, {0, 2, 0}};
  struct row {
    log_look look;
    std::string notes;
  };
  const row rows[] = {
      {log_look::text, MISREAD +
                           "tarvik: warning: 2 QSOs skipped: 2 on no band this program knows\n"
                           "  and 2 more; --skipped names every one\n"
                           "tarvik: 4 QSOs read, 4 stations on the sheets, 0 duplicates removed\n"},
      // A file refused as no text log has its warning, and nothing more.
      {log_look::binary,
       "tarvik: warning: LOG.ADI: this is not a text log (it holds binary bytes); check the 4 "
       "QSOs read from it on the sheets\n"
       "tarvik: 4 QSOs read, 4 stations on the sheets, 0 duplicates removed\n"},
      {log_look::utf16,
       "tarvik: warning: LOG.ADI: this log is UTF-16 text, which this program does not read (save "
       "it as UTF-8 or Shift_JIS); check the 4 QSOs read from it on the sheets\n"
       "tarvik: 4 QSOs read, 4 stations on the sheets, 0 duplicates removed\n"},
  };
  // The misreading warning is passed for every look; the binary and UTF-16 rows prove that it is
  // dropped there.
  for (const row& r : rows)
    EXPECT_EQ(run_notes("LOG.ADI", true, counts, 4, r.look, MISREAD), r.notes) << r.notes;
}

// Line ends behind the first line do not count as content, however many there are, but a single
// space does. An empty first line is still a first line: in "\nQSO" the Q is already behind it.
TEST(holds_more_than_first_line, needs_a_byte_behind_the_first_line) {
  EXPECT_FALSE(holds_more_than_first_line(""));
  EXPECT_FALSE(holds_more_than_first_line("header"));
  EXPECT_FALSE(holds_more_than_first_line("header\r\n"));
  EXPECT_FALSE(holds_more_than_first_line("header\r\n\r\n\n"));
  EXPECT_TRUE(holds_more_than_first_line("header\r\n "));
  EXPECT_TRUE(holds_more_than_first_line("\nQSO"));
}

}  // namespace

// The name holds an escape sequence that clears a terminal and a line feed that would split the
// message. Both must come out as visible \x1b and \x0a, whichever warning carries the name.
TEST(run_notes, spell_the_control_bytes_of_the_log_name) {
  struct row {
    std::string warning;
    bool more;
    log_look look;
  };
  // The doubled backslashes expect four printed characters for each control byte, not the byte
  // itself.
  const row rows[] = {
      // No QSO of it on a known band: the question after the export names it.
      {"tarvik: warning: no QSO of A\\x1b[2J\\x0a.TXT is on a band this program knows; is it a "
       "zLog, CCC, CTESTWIN, ADIF or Cabrillo export?\n",
       true, log_look::text},
      // The warning about what it holds names it too.
      {"tarvik: warning: A\\x1b[2J\\x0a.TXT: this log is empty\n", false, log_look::empty},
  };
  for (const row& r : rows)
    EXPECT_EQ(run_notes("A\x1b[2J\n.TXT", r.more, {}, 0, r.look),
              r.warning + "tarvik: 0 QSOs read, 0 stations on the sheets, 0 duplicates removed\n")
        << r.warning;
}

// The name gets the same spelling of control bytes as in run_notes, a tab becoming \x09, while the
// reason follows as given.
TEST(read_error_note, names_the_log_as_shown_and_the_reason) {
  EXPECT_EQ(read_error_note("LOG.TXT", "Input/output error"),
            "tarvik: cannot read the log LOG.TXT: Input/output error\n");
  EXPECT_EQ(read_error_note("L\tOG.TXT", "Input/output error"),
            "tarvik: cannot read the log L\\x09OG.TXT: Input/output error\n");
}
