#include <gtest/gtest.h>

#include "format_reading.h"
#include "unit_support.h"

namespace {

const std::string HEAD = "Contest log\r\n<ADIF_VER:5>3.1.0 <CALL:6>JA9XYZ <EOH>\r\n";

TEST(adif_format, reads_fields_by_their_length) {
  expect_rows(
      ADIF_FORMAT, HEAD,
      {
          {"<CALL:6>JA1AAA<BAND:3>40m<MODE:2>CW<EOR>", "2 JA1AAA CW"},
          {"<call:6:s>JA1AAA <Band:4:E>70CM <mode:2>FM <eor>", "8 JA1AAA FM"},  // case, types
          {"<CALL:8>JR3CCC/1 <BAND:4>160m <EOR>", "0 JR3CCC/1 -"},              // no MODE: no mode
          {"<CALL:6>JA1AAA <BAND:3>6cm <MODE:3>SSB <EOR>", "11 JA1AAA SSB"},
          // Data holds '<', '>', a line end and what looks like the record's end.
          {"<NOTES:12>a <EOR>\r\n<b> <CALL:6>JA1AAA <BAND:2>2m <EOR>", "7 JA1AAA -"},
          // A CR inside a field counts as one of its bytes.
          {"<NOTES:3>a\r\n<CALL:6>JA1AAA <BAND:3>20m <EOR>", "3 JA1AAA -"},
          {"<CALL:6>JA1AAA <FREQ:6>21.030 <EOR>", "4 JA1AAA -"},  // FREQ when BAND is missing
          // Line ends and blanks the lengths count around a value; a call in lower case.
          {"<CALL:8> qa1abc\n<BAND:4>20m\n<MODE:4>\tCW\r<EOR>", "3 QA1ABC CW"},
          {"<CALL:6>JA1AAA <BAND:2>\r\n<FREQ:6>21.030 <EOR>", "4 JA1AAA -"},
          {"<CALL:6>JA1AAA <FREQ:4>1296 <EOR>", "9 JA1AAA -"},
          {"<CALL:6>JA1AAA <FREQ:5>14.35 <EOR>", "3 JA1AAA -"},  // the band edge itself
          {"<CALL:6>JA1AAA <FREQ:6>14.351 <EOR>", "", 0, 1, 0},
          {"<CALL:6>JA1AAA <BAND:4>33cm <FREQ:3>7.0 <EOR>", "", 0, 1, 0},  // BAND decides
          {"<CALL:6>JA1AAA <EOR>", "", 0, 1, 0},
          {"<BAND:3>40m <CALL:0> <EOR>", "", 1, 0, 0},
          // A call that a band file line could not hold as one key is none.
          {"<CALL:7>JA1\nAAA <BAND:3>40m <EOR>", "", 1, 0, 0},
          {"<CALL:7>JA1 AAA <BAND:3>40m <EOR>", "", 1, 0, 0},
          {"<CALL:6>JA1AAA < junk <BAND:3>40m text <X> <EOR>", "2 JA1AAA -"},  // not tags
          {"<CALL:6>JA1AAA <BAND:3>40m", "", 0, 0, 1},                         // no end of record
          {"\r\n", ""},
      });
}

TEST(adif_format, a_length_past_the_end_of_the_text_is_a_damaged_record) {
  expect_rows(ADIF_FORMAT, HEAD,
              {
                  // Nine bytes are left after the tag: the data reaches the end, no record end.
                  {"<CALL:6>JA1AAA <BAND:9>40m <EOR>", "", 0, 0, 1},
                  {"<CALL:6>JA1AAA <BAND:10>40m <EOR>", "", 0, 0, 0, 1},
                  {"<CALL:6>JA1AAA <BAND:1000000000>40m <EOR>", "", 0, 0, 0, 1},
                  // The damaged record ends at its end; the next one is read.
                  {"<CALL:6>JA1AAA <BAND:99>40m <MODE:2>CW <EOR><CALL:6>JA2BBB <BAND:3>20m <EOR>",
                   "3 JA2BBB -", 0, 0, 0, 1},
                  // Two such fields in one record are one damaged record; none ended is no
                  // record cut short besides.
                  {"<CALL:99>JA1AAA <BAND:99>40m", "", 0, 0, 0, 1},
              });
}

// A value is kept up to its first LINE_HOLD bytes, as a line is: blanks past
// them are dropped with the rest, anything past them is not read.
TEST(adif_format, reads_a_value_up_to_the_line_hold) {
  const std::string blanks(LINE_HOLD, ' ');
  const auto band = [](const std::string& value) {
    return "<CALL:6>JA1AAA <BAND:" + std::to_string(value.size()) + ">" + value + "<EOR>";
  };
  expect_rows(ADIF_FORMAT, HEAD,
              {
                  {band("20m" + blanks), "3 JA1AAA -"},
                  {band(blanks.substr(3) + "20m"), "3 JA1AAA -"},
                  {band(blanks + "20m"), "", 0, 1, 0},
              });
}

TEST(adif_format, header_fields_are_no_qso) {
  const format_reading got = read_with(ADIF_FORMAT, HEAD);
  EXPECT_TRUE(got.qsos.empty());
  EXPECT_EQ(got.skipped.total(), 0);
}

TEST(adif_format, a_record_may_stand_across_two_reads) {
  // A file bigger than one read of the reader, so that reads end inside
  // records.
  std::string log = "<EOH>\n";
  // Long notes that look like fields: a block mostly ends inside data.
  std::string notes;
  while (notes.size() < 1000) notes += "<CALL:6>JQ1ZZZ <EOR>";
  std::int32_t records = 0;
  for (; log.size() < 300 * 1024; ++records)
    log += "<CALL:6>JA1AAA <NOTES:" + std::to_string(notes.size()) + ">" + notes +
           " <BAND:3>40m <MODE:2>CW <EOR>\r\n";
  log += "<CALL:6>JH2BBB <BAND:3>20m <EOR>\r\n";
  const std::string name = ::testing::TempDir() + "adif_blocks.adi";
  {
    FILE* f = std::fopen(name.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(log.data(), 1, log.size(), f);
    std::fclose(f);
  }
  input_file file;
  ASSERT_TRUE(open_input(file, name));
  log_reader reader;
  ASSERT_TRUE(start_reading(reader, file));
  bands_read read;
  read_into_bands(ADIF_FORMAT, reader, false, read);
  EXPECT_EQ(read.bands[2].entry_count, records);
  // Every call whole, wherever a block ended inside it.
  for (const std::string_view e : held_entries(read.bands[2])) ASSERT_EQ(e, "AAA1AJ");
  EXPECT_EQ(read.bands[3].entry_count, 1);
  EXPECT_EQ(read.skipped.total(), 0);
  std::remove(name.c_str());
}

}  // namespace

namespace {

using adif_file = in_fresh_dir;

}  // namespace

// The reader takes the file in blocks: a tag or a field cut by the end of
// one is read as it is read whole, wherever the cut falls.
TEST_F(adif_file, reads_fields_across_the_blocks_it_reads) {
  const std::string records =
      "<Call:6:s>JA1AAA<BAND:3>40m<APP_LONG_NAME:4>a<b>"
      "<MODE:2>CW<EOR>\r\n<CALL:6>JA2BBB <FREQ:6>21.030 <EOR>"
      "<CALL:6>JA3CCC <BAND:00040>";
  const std::string block(128 * 1024, ' ');
  for (std::size_t cut = 0; cut <= records.size(); ++cut) {
    const std::string text = HEAD + block.substr(HEAD.size() + cut) + records;
    write_file("A.ADI", text);
    const format_reading whole = read_with(ADIF_FORMAT, text);
    EXPECT_EQ(whole.qsos, (std::vector<std::string>{"2 JA1AAA CW", "4 JA2BBB -"}));
    EXPECT_EQ(whole.skipped.damaged, 1);
    EXPECT_TRUE(read_file_with(ADIF_FORMAT, "A.ADI") == whole) << cut;
  }
}
