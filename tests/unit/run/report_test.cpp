/*
 * Checks the printed side of a run: the band lines with their bars of stars, the total, the
 * banner, the usage, the help and the answer to a refused command line. The print functions append
 * to a report that the caller owns, with ordinary output in text and complaints in notes, so a
 * test can call several in turn and compare the result as one string. The report's colour flag, on
 * by default, decides whether escape sequences go in.
 */
#include "run/report.h"

#include <gtest/gtest.h>

namespace {

// Each call starts from a fresh report, so the bar is compared without any text before it.
std::string bar(std::int16_t count) {
  report out;
  print_star_bar(out, count);
  return out.text;
}

// Every star carries its own colour start and reset, so a bar of 15 stars holds 15 pairs of
// sequences; one pair around a whole group would not match.
std::string stars(int red, int green, int yellow, int blue) {
  std::string text;
  for (int i = 0; i < red; ++i) text += "\x1b[31m*\x1b[m";
  for (int i = 0; i < green; ++i) text += "\x1b[32m*\x1b[m";
  for (int i = 0; i < yellow; ++i) text += "\x1b[33m*\x1b[m";
  for (int i = 0; i < blue; ++i) text += "\x1b[34m*\x1b[m";
  return text;
}

}  // namespace

// The counts sit on both sides of the steps, where an error by one would show.
TEST(print_star_bar, grows_by_its_steps) {
  struct row {
    std::int16_t count;
    int red, green, yellow, blue;
  };
  // One red star from 1 and another at each 50 below 200, then green for each 50 from 200, yellow
  // for each 100 from 500 and blue for each 200 from 800. So 10000 gives 4 + 6 + 3 and (10000 -
  // 800) / 200 + 1 = 47 blue ones. The blue part has no upper limit within the table.
  const row rows[] = {
      {0, 0, 0, 0, 0},   {1, 1, 0, 0, 0},    {49, 1, 0, 0, 0},     {50, 2, 0, 0, 0},
      {199, 4, 0, 0, 0}, {200, 4, 1, 0, 0},  {499, 4, 6, 0, 0},    {500, 4, 6, 1, 0},
      {599, 4, 6, 1, 0}, {600, 4, 6, 2, 0},  {799, 4, 6, 3, 0},    {800, 4, 6, 3, 1},
      {999, 4, 6, 3, 1}, {1000, 4, 6, 3, 2}, {10000, 4, 6, 3, 47},
  };
  for (const row& r : rows)
    EXPECT_EQ(bar(r.count), stars(r.red, r.green, r.yellow, r.blue)) << r.count;
}

// Bands are given by index: 0 prints as 1.9MHz and 11 as 5.6GHz. The total of 40000 would not fit
// the 16 bits of a single band's count, so it must be carried in a wider type.
TEST(report, prints_band_lines_and_the_total) {
  report out;
  print_band_start(out, 0, "C.19D");
  print_band_count(out, 2);
  print_empty_band(out, 11, "C.56D");
  print_total(out, 40000);
  // The last line starts with the bell character \a, followed by the word "normal".
  EXPECT_EQ(out.text,
            "[1.9MHz] : C.19D,      2  QSO(s)\x1b[31m*\x1b[m\n"
            "[5.6GHz] : C.56D,      0  QSO\n"
            "-------------------------------------------------------------\n"
            "\t\t\t\x1b[36mTOTAL = 40000  QSOs\x1b[m\n"
            "=============================================================\n"
            "\anormal termination...\n");
}

// Banner and usage both name the version but with different spacing, and the usage rings the bell
// first, so neither text can stand in for the other.
TEST(report, prints_the_banner_and_the_usage_text) {
  report out;
  print_banner(out);
  print_usage(out);
  EXPECT_EQ(out.text,
            "Tarvik version 1.11               dupe sheets for contest logs\n"
            "=============================================================\n"
            "\aTarvik version 1.11          dupe sheets for contest logs\n"
            "usage: Tarvik  filename  Num  [m]\n"
            "       filename : without .ext\n"
            "       Num      : stations(>0) a line (default=8)\n"
            "       [m]      : count the same station with different modes\n"
            "\n"
            "       > TARVIK 93acag7 5\n");
}

// The short instructions need all the conditions at once: no words given, one process on the
// console and both flags set. The rows after the first undo these in turn, and each falls back to
// the usage.
TEST(print_refusal, tells_a_double_click_how_to_give_a_log_and_a_shell_the_usage) {
  const char* const why = "tarvik: no log named: give its name without .TXT, as in tarvik allja1\n";
  // Taken from print_usage itself, so this test follows a change of the usage text and checks just
  // the choice between the two.
  report usage;
  print_usage(usage);
  const std::string double_click =
      "Tarvik version 1.11          dupe sheets for contest logs\n"
      "Drag your log file onto tarvik.exe,\n"
      "or run it in a command prompt: tarvik LOGNAME\n";
  struct row {
    bool no_words;
    console_facts console;
    bool double_clicked;
  };
  const row rows[] = {
      {true, {1, true, true}, true},  // a window Explorer opened for it, and no log dropped
      // From cmd or PowerShell, which share the console: the usage, as anywhere.
      {true, {2, true, true}, false},
      // Its own window, but output to a file: whoever reads it wants the usage.
      {true, {1, true, false}, false},
      // A terminal, or the page: console_state tells of no window of its own.
      {true, {}, false},
      // A log dropped on it with a word it refuses: what is wrong is said.
      {false, {1, true, true}, false},
  };
  for (const row& r : rows) {
    report out;
    print_refusal(out, why, r.no_words, r.console);
    EXPECT_EQ(out.text, r.double_clicked ? double_click : usage.text)
        << r.no_words << " " << r.console.processes;
    // The reason goes to notes along with the usage; on a double click it is left out, as the
    // instructions already say what to do.
    EXPECT_EQ(out.notes, r.double_clicked ? "" : why) << r.no_words << " " << r.console.processes;
  }
}

// The verdicts are named in their table's order, the sentence filled into
// lines of 79 at the most.
TEST(print_help, names_every_verdict_of_a_check) {
  report out;
  print_help(out);
  // Looks for a passage, not the whole help, so other paragraphs may change freely. The line
  // breaks belong to the passage, so a new or longer verdict that moves the wrapping fails here.
  EXPECT_NE(
      out.text.find(
          "\ntells modes apart. No band file or sheet is written. Each QSO is matched, dupe,\n"
          "busted, not-in-log, wrong-band, wrong-mode, unique or unchecked: CHECK.CSV has\n"
          "a row per QSO, each log's OWNCALL.CHK its figures"),
      std::string::npos)
      << out.text;
  EXPECT_NE(out.text.find("\nWith --contest FILE, a QSO may also be out-of-period, out-of-band,\n"
                          "invalid-exchange or wrong-exchange; each log gets"),
            std::string::npos)
      << out.text;
}

// These are the values the parser falls back to, 8 stations and 5 minutes; changing a default
// means changing the help and this test with it.
TEST(print_help, states_the_defaults_of_num_and_the_window) {
  report out;
  print_help(out);
  EXPECT_NE(out.text.find("NUM stations to a line (8 when\nnot given)."), std::string::npos);
  EXPECT_NE(out.text.find("minutes apart are one (default 5)\n\nEnvironment:\n"),
            std::string::npos);
}

// 1000 QSOs give 4 + 6 + 3 + 2 = 15 bare stars. The flag must be set before printing, since text
// already appended keeps its colours.
TEST(report, leaves_the_colour_out_when_asked_to) {
  report out;
  out.colour = false;
  print_star_bar(out, 1000);
  out.text += "\n";
  print_total(out, 7);
  EXPECT_EQ(out.text,
            "***************\n"
            "-------------------------------------------------------------\n"
            "\t\t\tTOTAL =     7  QSOs\n"
            "=============================================================\n"
            "\anormal termination...\n");
  // States the rule by itself: no escape byte may remain, whatever the wording above becomes.
  EXPECT_EQ(out.text.find('\x1b'), std::string::npos);
}
