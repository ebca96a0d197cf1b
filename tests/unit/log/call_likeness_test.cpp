#include "log/call_likeness.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "base/band_file.h"
#include "log/log_format.h"
#include "log/log_reader.h"

namespace {

TEST(looks_like_call, needs_letters_and_a_digit_and_nothing_else) {
  struct row {
    std::string call;
    bool like;
  };
  const row rows[] = {
      {"QA1ABC", true},
      {"CBA1AQ", true},  // a call key: the order of the bytes is not looked at
      {"qa1abc", true},
      {"KH6/JA1ABC", true},
      {"JA1ABC/1", true},
      {"1300", false},        // a time
      {"2024-08-03", false},  // a date
      {"599", false},         // a plain number
      {"ACAG", false},        // no digit: a word, a name
      {"", false},            // the empty key of a line with too few tokens
      {std::string("QA1\0BC", 6), false},
      {"QA1\x01"
       "BC",
       false},
      {"QA1ABC,", false},  // a CSV field's comma
  };
  for (const row& r : rows) EXPECT_EQ(looks_like_call(r.call), r.like) << r.call;
}

TEST(looks_misread, takes_most_calls_and_at_least_three) {
  struct row {
    call_likeness likeness;
    bool misread;
  };
  const row rows[] = {
      {{0, 0}, false},  {{1, 1}, false},  // one odd call of a tiny log says nothing
      {{2, 2}, false},  {{3, 3}, true},       {{5, 3}, true}, {{6, 3}, false},  // half is not most
      {{20, 20}, true}, {{1000, 499}, false},
  };
  for (const row& r : rows)
    EXPECT_EQ(looks_misread(r.likeness), r.misread)
        << r.likeness.unlike << " of " << r.likeness.calls;
}

TEST(likeness_of_entries, counts_the_calls_of_every_band_without_their_mode) {
  struct row {
    std::vector<std::vector<std::string>> entries;  // by band
    bool by_mode;
    bool misread;
    call_likeness likeness;  // where misread: counted to the end
  };
  const row rows[] = {
      // Times on one band, a call on another: all bands count.
      {{{"0031", "0131"}, {}, {"0231", "CBA1AQ"}}, false, true, {4, 3}},
      // The mode's name stands behind a blank, which no call holds.
      {{{"CBA1AQ CW", "ZYX2BQ CW", "CBA1AQ SSB"}}, true, false, {}},
      {{{"CBA1AQ CW", "ZYX2BQ CW", "CBA1AQ SSB"}}, false, true, {3, 3}},
      {{{"0031 CW", "0131 CW", "0231 CW"}}, true, true, {3, 3}},
      // An entry too long for a record is looked at too.
      {{{"00000000000000000001", "00000000000000000002", "00000000000000000003"}},
       false,
       true,
       {3, 3}},
      // Most look like calls: no warning, however many are odd.
      {{{"0031", "0131", "0231", "CBA1AQ", "ZYX2BQ", "CBA1AQ", "ZYX3BQ"}}, false, false, {}},
  };
  for (const row& r : rows) {
    std::array<band_file, BAND_COUNT> files;
    for (std::size_t b = 0; b < r.entries.size(); ++b)
      for (const std::string& e : r.entries[b]) add_entry(files[b], e);
    const call_likeness got = likeness_of_entries(files, r.by_mode);
    EXPECT_EQ(looks_misread(got), r.misread) << r.entries[0][0];
    if (r.misread) {
      EXPECT_EQ(got.calls, r.likeness.calls) << r.entries[0][0];
      EXPECT_EQ(got.unlike, r.likeness.unlike) << r.entries[0][0];
    }
  }
}

TEST(likeness_of_entries, counts_every_call_of_a_large_log_whose_sample_looks_misread) {
  struct row {
    int calls, unlike_every;  // every so many entries is a time; 1 for all of them
    bool misread;
    call_likeness likeness;  // where misread
  };
  const row rows[] = {
      {1000, 1, true, {1000, 1000}},
      // Two in three: counted to the end, over the bands as one list.
      {3000, 0, true, {3000, 2000}},
      // One in five: the sample says enough.
      {3000, 5, false, {}},
      {3000, 1000000, false, {}},
  };
  for (const row& r : rows) {
    std::array<band_file, BAND_COUNT> files;
    for (int i = 0; i < r.calls; ++i) {
      const bool time = r.unlike_every == 0 ? i % 3 != 0 : i % r.unlike_every == 0;
      add_entry(files[static_cast<std::size_t>(i % 3)],
                time ? std::to_string(1000 + i % 1000) : "CBA" + std::to_string(i % 9) + "AQ");
    }
    const call_likeness got = likeness_of_entries(files, false);
    EXPECT_EQ(looks_misread(got), r.misread) << r.calls << " / " << r.unlike_every;
    if (r.misread) {
      EXPECT_EQ(got.calls, r.likeness.calls) << r.unlike_every;
      EXPECT_EQ(got.unlike, r.likeness.unlike) << r.unlike_every;
    }
  }
}

TEST(likeness_of_calls, counts_every_qso_of_a_checked_log) {
  timed_qsos qsos;
  const qso_details details = {.date = "2024-08-03", .time = "1300"};
  for (const char* call : {"1300", "QA1ABC", "1310", "1320"})
    qsos.add({.band = 2, .call = call, .place = 2, .details = &details});
  const call_likeness got = likeness_of_calls(qsos);
  EXPECT_EQ(got.calls, 4);
  EXPECT_EQ(got.unlike, 3);
}

TEST(guess_of_start, tells_an_export_by_its_first_lines) {
  struct row {
    std::string start;
    std::string guess;
  };
  const row rows[] = {
      {"Call,Date,Time,Freq,Mode\r\nQA1ABC,2024-08-03,1300,7012,CW\r\n", "a CSV export"},
      {"\r\nCall;Date;Time;Freq\r\n", "a CSV export"},  // blank lines before the header row
      {"Call\tDate\tTime\tFreq\r\n", "a tab-separated export"},
      {"Call,Date\r\n", ""},  // two columns: too few to tell
      {"1,2,3,4\r\n", ""},    // no name of a column
      {"CONTEST: X\r\nCALLSIGN: QA1ABC\r\nQSO: 7012 CW 2024-08-03 1300 QA1ABC\r\n",
       "a Cabrillo log"},
      {"X-LOG\r\n  start-of-log: 3.0\r\n", "a Cabrillo log"},
      {"Made by hand, for a test, today\r\n<CALL:6>QA1ABC <EOR>\r\n", "an ADIF log"},
      {"header\r\n<eoh>\r\n", "an ADIF log"},
      {"a <b> c, d, e\r\n", "a CSV export"},  // a '<' that is no ADIF tag
      {"mon day time  callsign      sent         rcvd      multi   MHz  mode pts memo\r\n", ""},
      {"", ""},
  };
  for (const row& r : rows) EXPECT_EQ(guess_of_start(r.start), r.guess) << r.start;
}

// The warning as the run gives it for a text log recognised as the run
// recognises it.
std::string warning_of_text(const std::string& text, const call_likeness& likeness) {
  log_reader reader;
  start_reading_text(reader, std::vector<char>(text.begin(), text.end()));
  log_reader inner;
  const recognised_log log = recognise_text_log(reader, inner);
  return misread_warning("LOG.TXT", kind_taken_of(log, "LOG.TXT"), likeness);
}

TEST(misread_warning, names_the_kind_why_it_was_taken_and_a_guess) {
  const std::string TAIL = "20 of the 20 calls read from it do not look like calls";
  struct row {
    std::string text;
    std::string warning;
  };
  const row rows[] = {
      // Tables whose columns name no call this program knows.
      {"Contact,Date,Time,Freq,Mode\r\n",
       "tarvik: warning: LOG.TXT: read as CCC-type DOS text because its first character is C; " +
           TAIL + ": is it a CSV export?\n"},
      {"Date\tTime\tRufzeichen\tFreq\r\n",
       "tarvik: warning: LOG.TXT: read as zLog-type DOS text because it bears no other kind's "
       "signature; " +
           TAIL + ": is it a tab-separated export?\n"},
      // No guess where the start shows nothing else.
      {"mon day time  callsign\r\n",
       "tarvik: warning: LOG.TXT: read as zLog-type DOS text because it bears no other kind's "
       "signature; " +
           TAIL + "\n"},
      // A guess of the kind the log was read as adds nothing.
      {"Call,Date,Time,Freq,Mode\r\n",
       "tarvik: warning: LOG.TXT: read as CSV or TSV table because its start bears the signature "
       "of one; " +
           TAIL + "\n"},
      {"Date\tTime\tCall\tFreq\r\n",
       "tarvik: warning: LOG.TXT: read as CSV or TSV table because its start bears the signature "
       "of one; " +
           TAIL + "\n"},
      {"START-OF-LOG: 3.0\r\nQSO: 7012 CW 2024-08-03 1300 QA1ABC 599 001 JOHN 599 002\r\n",
       "tarvik: warning: LOG.TXT: read as Cabrillo because its start bears the signature of one; " +
           TAIL + "\n"},
      // The log a summary sheet holds, told by its own start.
      {"<SUMMARYSHEET>\r\n<LOGSHEET TYPE=CCC>\r\nCCC\r\n</LOGSHEET>\r\n</SUMMARYSHEET>\r\n",
       "tarvik: warning: LOG.TXT: read as CCC-type DOS text in a JARL summary sheet because its "
       "first character is C; " +
           TAIL + "\n"},
  };
  for (const row& r : rows) EXPECT_EQ(warning_of_text(r.text, {20, 20}), r.warning) << r.text;
}

TEST(misread_warning, names_why_a_saved_file_was_taken) {
  struct row {
    const log_format* format;
    std::string name;
    std::string because;
  };
  const row rows[] = {
      {&ZLO_FORMAT, "LOG.zlo", "read as zLog's own file, older because its name ends in .ZLO"},
      {&ZLO_FORMAT, "LOG.BIN",
       "read as zLog's own file, older because its bytes are laid out as "
       "one's"},
      {&ZLOX_FORMAT, "LOG.BIN", "read as zLog's own file because it bears the signature of one"},
  };
  for (const row& r : rows) {
    log_reader reader;
    const recognised_log log{*r.format, reader};
    EXPECT_EQ(misread_warning(r.name, kind_taken_of(log, r.name), {4, 3}),
              "tarvik: warning: " + r.name + ": " + r.because +
                  "; 3 of the 4 calls read from it do not look like calls\n")
        << r.name;
  }
}

TEST(misread_warning, says_nothing_of_a_log_whose_calls_look_right) {
  const kind_taken taken{"zLog-type DOS text", "because it bears no other kind's signature",
                         "zLog-type DOS text", "mon day time\r\n"};
  for (const call_likeness likeness : {call_likeness{20, 10}, call_likeness{2, 2}, call_likeness{}})
    EXPECT_EQ(misread_warning("LOG.TXT", taken, likeness), "") << likeness.unlike;
  EXPECT_EQ(misread_warning("L\tOG.TXT", taken, {3, 3}),
            "tarvik: warning: L\\x09OG.TXT: read as zLog-type DOS text because it bears no other "
            "kind's signature; 3 of the 3 calls read from it do not look like calls\n");
}

}  // namespace
