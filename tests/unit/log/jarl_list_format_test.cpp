/*
 * Feeds single lines, each behind the same two heading lines, to the JARL_LIST_FORMAT reader and
 * checks the band, call and mode it yields, or which skip counter rises.
 */
#include <gtest/gtest.h>

#include "format_reading.h"

namespace {

const std::string HEAD =
    "DATE (JST) TIME   BAND MODE  CALLSIGN      SENTNo      RCVDNo      Mlt    Pts\r\n"
    "------------------------------------------------------------------------------\r\n";

TEST(jarl_list_format, reads_blank_separated_tokens) {
  // The call is the fifth token, so a line may end right after it; the three numbers count no
  // call, unknown band and cut short.
  expect_rows(
      JARL_LIST_FORMAT, HEAD,
      {
          {"2017-06-04 09:00  7    CW    JA1AAA        599 10M  599 20M\r\n", "2 JA1AAA CW"},
          {"2017-06-04 09:00  430  FM    JR3CCC/1      59 10M\r\n", "8 JR3CCC/1 FM"},
          {"2017-06-04\t09:00\t1.2G\tCW\tJA1AAA\r\n", "9 JA1AAA CW"},  // tabs separate too
          {"2017-06-04 09:00  1.9  SSB   JA1AAA\r\n", "0 JA1AAA SSB"},
          {"2017-06-04 09:00  10G  CW    JA1AAA        599\r\n", "", 0, 1, 0},
          {"2017-06-04 09:00  7    CW\r\n", "", 0, 0, 1},  // no call token at all
          {"-----  ------ ----\r\n", ""},                  // a rule
          {"\r\n", ""},
      });
}

}  // namespace
