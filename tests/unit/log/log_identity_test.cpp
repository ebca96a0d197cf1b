#include "log/log_identity.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(identity_of_log, reads_whose_log_and_which_contest_where_the_log_names_them) {
  struct row {
    std::string start;
    std::string owner, contest;
  };
  const row rows[] = {
      {"START-OF-LOG: 3.0\r\nCALLSIGN: JA9XYZ\r\nCONTEST: ALL-JA1\r\n"
       "QSO:  7012 CW 2017-06-04 0900 JA9XYZ 599 10M JA1AAA 599 20M\r\n",
       "JA9XYZ", "ALL-JA1"},
      // Tags in any case, blanks around the value dropped; only the header counts.
      {"START-OF-LOG: 3.0\ncallsign:   JA9XYZ/1  \nQSO: 7012 CW 2017-06-04 0900 JA9XYZ 599 10M "
       "JA1AAA 599 20M\nCONTEST: LATE\n",
       "JA9XYZ/1", ""},
      {"<ADIF_VER:5>3.1.0 <EOH>\n<CALL:6>JA1AAA <OPERATOR:6>JH2BBB <STATION_CALLSIGN:6:S>JA9XYZ "
       "<CONTEST_ID:7>ALL-JA1 <EOR>\n",
       "JA9XYZ", "ALL-JA1"},
      // No station call: the operator's; the first record's value stands.
      {"<EOH>\n<call:6>JA1AAA <operator:6>JH2BBB <eor>\n<operator:6>JR3CCC <eor>\n", "JH2BBB", ""},
      // A length that runs past the start takes what is there.
      {"<EOH><STATION_CALLSIGN:20>JA9XYZ", "JA9XYZ", ""},
      {"<SUMMARYSHEET VERSION=R2.0>\r\n<CONTESTNAME>\x83\x65\x83\x58\x83\x67</CONTESTNAME>\r\n"
       "<CALLSIGN>JA9XYZ</CALLSIGN>\r\n<LOGSHEET TYPE=ZLOG>\r\n<CALLSIGN>NOT</CALLSIGN>\r\n"
       "</LOGSHEET>\r\n",
       "JA9XYZ", "\x83\x65\x83\x58\x83\x67"},
      // The tags after the log it holds count too; those inside it do not.
      {"<SUMMARYSHEET VERSION=R2.0>\n<LOGSHEET TYPE=ZLOG>\n<CONTESTNAME>NOT</CONTESTNAME>\n"
       "</LOGSHEET>\n<CALLSIGN>JA9XYZ</CALLSIGN>\n",
       "JA9XYZ", ""},
      // The kinds that name neither.
      {"mon day time  callsign      sent         rcvd      multi   MHz  mode pts memo\r\n"
       "CALLSIGN: JA9XYZ\r\n",
       "", ""},
      {"", "", ""},
      // What is too long for a heading is cut.
      {"START-OF-LOG: 3.0\nCONTEST: " + std::string(100, 'C') + "\n", "", std::string(64, 'C')},
  };
  for (const row& r : rows) {
    const log_identity found = identity_of_log(r.start);
    EXPECT_EQ(found.owner, r.owner) << r.start;
    EXPECT_EQ(found.contest, r.contest) << r.start;
  }
}

}  // namespace
