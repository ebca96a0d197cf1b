// Whole runs of the real tarvik binary on seeded generated logs, each in a directory of
// its own, judged against the generator's ground truth rather than against earlier output.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "log_generator.h"
#include "support/files.h"
#include "support/process.h"
#include "tarvik_output.h"

namespace {

using namespace std::string_literals;
using bench::log_type;
using test_support::process_result;
using test_support::read_file;
using test_support::write_file;

struct property_case {
  const char* name;
  log_type type;
  int bands;
  int lines_per_band;
  std::uint64_t seed;
  int num;    // stations per line as typed; 0 leaves it to the default
  bool mode;  // the m option
};

void PrintTo(const property_case& c, std::ostream* out) {
  *out << c.name << " (" << (c.type == log_type::zlog ? "zLog" : "CCC") << ", bands " << c.bands
       << ", " << c.lines_per_band << " lines per band, seed " << c.seed << ", Num "
       << (c.num == 0 ? "default" : std::to_string(c.num)) << (c.mode ? ", m" : "") << ")";
}

const property_case cases[] = {
    {"zlog_all_bands_default", log_type::zlog, 12, 30, 1, 0, false},
    {"zlog_all_bands_three_per_line_mode", log_type::zlog, 12, 200, 2, 3, true},
    {"zlog_five_bands_one_per_line_mode", log_type::zlog, 5, 400, 3, 1, true},
    {"zlog_three_bands_twelve_per_line", log_type::zlog, 3, 400, 4, 12, false},
    {"zlog_one_band_ten_thousand_lines_mode", log_type::zlog, 1, 10000, 5, 0, true},
    {"ccc_all_bands_eight_per_line", log_type::ccc, 6, 250, 6, 8, false},
    {"ccc_two_bands_twelve_per_line_mode_ignored", log_type::ccc, 2, 400, 7, 12, true},
    {"ccc_four_bands_one_per_line", log_type::ccc, 4, 60, 8, 1, false},
};

// Written out here rather than taken from the program, so a wrong table there shows.
struct band_name {
  const char* label;
  const char* extension;
};
constexpr band_name band_names[] = {
    {"[1.9MHz]", ".19D"}, {"[3.5MHz]", ".80D"}, {"[  7MHz]", ".40D"}, {"[ 14MHz]", ".20D"},
    {"[ 21MHz]", ".15D"}, {"[ 28MHz]", ".10D"}, {"[ 50MHz]", ".06D"}, {"[144MHz]", ".02D"},
    {"[430MHz]", ".43D"}, {"[1.2GHz]", ".12D"}, {"[2.4GHz]", ".24D"}, {"[5.6GHz]", ".56D"},
};

// Typed in lower case: the program is to find and write the upper-cased names.
const std::string typed_base = "contest";
const std::string base = "CONTEST";
const std::string log_name = "CONTEST.TXT";

bench::log_spec shape_of(const property_case& c) {
  return {.type = c.type, .lines_per_band = c.lines_per_band, .bands = c.bands, .seed = c.seed};
}

bool counts_modes(const property_case& c) { return c.mode && c.type == log_type::zlog; }
int column_width(const property_case& c) { return c.type == log_type::zlog ? 9 : 11; }
int stations_per_line(const property_case& c) { return c.num == 0 ? 8 : c.num; }

std::vector<std::string> arguments(const property_case& c) {
  std::vector<std::string> args{typed_base};
  if (c.num != 0) args.push_back(std::to_string(c.num));
  if (c.mode) args.push_back("m");
  return args;
}

std::string sheet_name(int band) { return std::string(base).append(band_names[band].extension); }

// The part of a call a sheet groups by: the whole call on CCC-type logs, the part
// before the slash on zLog-type ones.
std::string head_of(const std::string& call, log_type type) {
  return type == log_type::zlog ? call.substr(0, call.find('/')) : call;
}

// Sorting on the reversed head is what groups a sheet by the head's last character;
// a zLog suffix stays behind its slash.
std::string key_of(const std::string& call, log_type type) {
  std::string key = head_of(call, type);
  std::reverse(key.begin(), key.end());
  return key.append(call.substr(key.size()));
}

struct band_truth {
  // What sorts each sheet line into place (the key, then the mode when modes count),
  // in sheet order, to the call the line must show.
  std::map<std::string, std::string> entries;
  std::map<std::string, int> call_counts;  // how often each call must stand on the sheet
};

std::vector<band_truth> truth_of(const property_case& c) {
  const auto qsos = bench::generated_qsos(shape_of(c));
  std::vector<band_truth> truth(static_cast<std::size_t>(bench::max_bands(c.type)));
  for (std::size_t band = 0; band < qsos.size(); ++band) {
    for (const bench::band_qso& q : qsos[band]) {
      std::string entry = key_of(q.call, c.type);
      if (counts_modes(c)) entry.append(1, ' ').append(1, q.mode);
      if (truth[band].entries.emplace(entry, q.call).second) ++truth[band].call_counts[q.call];
    }
  }
  return truth;
}

// At most a screenful of differences, so a 10000-line band stays readable.
std::string count_differences(const std::map<std::string, int>& expected,
                              const std::map<std::string, int>& actual) {
  std::string text;
  int shown = 0;
  const auto note = [&](const std::string& call, int want, int got) {
    if (want == got || ++shown > 10) return;
    text.append(call).append(": on the sheet ").append(std::to_string(got));
    text.append(" times, expected ").append(std::to_string(want)).append("\n");
  };
  for (const auto& [call, want] : expected)
    note(call, want, actual.contains(call) ? actual.at(call) : 0);
  for (const auto& [call, got] : actual)
    if (!expected.contains(call)) note(call, 0, got);
  return text;
}

class tarvik_run : public ::testing::TestWithParam<property_case> {
 protected:
  void TearDown() override {
    if (!HasFailure()) return;
    dir_.keep();
    std::cerr << "run directory kept: " << dir_.path().string() << "\n";
  }

  process_result run_tarvik() {
    write_file(dir_.path() / log_name, bench::generate_log(shape_of(GetParam())));
    test_support::process_request request;
    request.command = test_support::tool_command(TARVIK_BINARY, arguments(GetParam()));
    request.dir = dir_.path();
    process_result run = test_support::run_process(request);
    // Passed on, so that sanitizer reports reach the test log.
    std::cerr << run.err;
    return run;
  }

  parsed_sheet sheet_of(int band) const {
    const std::filesystem::path path = dir_.path() / sheet_name(band);
    if (!std::filesystem::is_regular_file(path)) {
      parsed_sheet missing;
      missing.error.append("no sheet ").append(path.string());
      return missing;
    }
    return parse_sheet(read_file(path), column_width(GetParam()));
  }

  int band_count() const { return bench::max_bands(GetParam().type); }
  bool has_qsos(int band) const { return !truth_[static_cast<std::size_t>(band)].entries.empty(); }
  const band_truth& truth(int band) const { return truth_[static_cast<std::size_t>(band)]; }

  test_support::temp_dir dir_{"tarvik-property"};
  const std::vector<band_truth> truth_ = truth_of(GetParam());
};

TEST_P(tarvik_run, terminates_normally) {
  const process_result run = run_tarvik();
  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_TRUE(run.out.ends_with("\anormal termination...\n"))
      << "stdout ends: "
      << run.out.substr(run.out.size() - std::min<std::size_t>(run.out.size(), 200));
}

TEST_P(tarvik_run, lists_every_station_once_per_key_and_mode) {
  run_tarvik();
  for (int band = 0; band < band_count(); ++band) {
    if (!has_qsos(band)) continue;
    SCOPED_TRACE(sheet_name(band));
    const parsed_sheet sheet = sheet_of(band);
    ASSERT_EQ(sheet.error, "");
    std::map<std::string, int> on_sheet;
    for (const std::string& call : calls_of(sheet)) ++on_sheet[call];
    const std::string differences = count_differences(truth(band).call_counts, on_sheet);
    EXPECT_TRUE(differences.empty()) << differences;
  }
}

TEST_P(tarvik_run, counts_agree_on_sheet_and_console) {
  const process_result run = run_tarvik();
  int total = 0;
  for (int band = 0; band < band_count(); ++band) {
    SCOPED_TRACE(sheet_name(band));
    const int stations = static_cast<int>(truth(band).entries.size());
    total += stations;
    EXPECT_EQ(reported_count(run.out, band_names[band].label, sheet_name(band)), stations);
    if (has_qsos(band)) {
      const parsed_sheet sheet = sheet_of(band);
      ASSERT_EQ(sheet.error, "");
      EXPECT_EQ(sheet.footer_count, stations);
    }
  }
  EXPECT_EQ(reported_total(run.out), total);
}

TEST_P(tarvik_run, restores_every_call_as_logged_in_key_order) {
  run_tarvik();
  for (int band = 0; band < band_count(); ++band) {
    if (!has_qsos(band)) continue;
    SCOPED_TRACE(sheet_name(band));
    const parsed_sheet sheet = sheet_of(band);
    ASSERT_EQ(sheet.error, "");
    const std::vector<std::string> calls = calls_of(sheet);
    std::vector<std::string> expected;
    for (const auto& [entry, call] : truth(band).entries) expected.push_back(call);
    const auto [want, got] =
        std::mismatch(expected.begin(), expected.end(), calls.begin(), calls.end());
    EXPECT_TRUE(want == expected.end() && got == calls.end())
        << "first difference at station " << (want - expected.begin()) + 1 << " of "
        << expected.size() << " (sheet has " << calls.size() << "): expected "
        << (want == expected.end() ? "no more"s : *want) << ", sheet has "
        << (got == calls.end() ? "no more"s : *got);
  }
}

TEST_P(tarvik_run, groups_by_last_character_in_ascending_order) {
  run_tarvik();
  const auto per_line = static_cast<std::size_t>(stations_per_line(GetParam()));
  for (int band = 0; band < band_count(); ++band) {
    if (!has_qsos(band)) continue;
    SCOPED_TRACE(sheet_name(band));
    const parsed_sheet sheet = sheet_of(band);
    ASSERT_EQ(sheet.error, "");
    std::optional<char> previous;
    for (const sheet_group& group : sheet.groups) {
      const std::optional<char> heading = ascii_of_heading(group.heading);
      ASSERT_TRUE(heading.has_value())
          << "heading bytes " << std::hex << +static_cast<unsigned char>(group.heading[0]) << " "
          << +static_cast<unsigned char>(group.heading[1]);
      EXPECT_TRUE(!previous || *previous < *heading)
          << "group " << *heading << " follows group " << *previous;
      previous = heading;
      for (std::size_t line = 0; line < group.lines.size(); ++line) {
        const std::size_t size = group.lines[line].size();
        if (line + 1 < group.lines.size())
          EXPECT_EQ(size, per_line) << "group " << *heading << ", line " << line + 1;
        else
          EXPECT_TRUE(size >= 1 && size <= per_line)
              << "group " << *heading << " ends with " << size << " stations on its last line";
        for (const std::string& call : group.lines[line])
          EXPECT_EQ(head_of(call, GetParam().type).back(), *heading)
              << call << " stands in group " << *heading;
      }
    }
  }
}

TEST_P(tarvik_run, leaves_nothing_but_its_own_files) {
  // Bytes a careless program might take for its own: a sheet's name under another
  // base, in another case or in a subdirectory, and text it could mistake for a log.
  std::map<std::string, std::string> unrelated = {
      {"OTHER.19D", ">>>>>>  DupeCheckSheet  File :    OTHER.19D  <<<<<<\r\n"},
      {"OTHER.TXT", bench::generate_log({.lines_per_band = 5, .bands = 2, .seed = 99})},
      {"CONTEST.BAK", "backup\r\n\x1a"},
      {"CONTEST.19", "no D"},
      {"CONTEST.19D.OLD", "\0\xff\r\n"s},
      {"contest.40d", "lower case\n"},
      {"notes", ""},
      {"old/", ""},
      {"old/CONTEST.19D", "sheet of an older contest\r\n"},
      {"old/CONTEST.TXT", "C old log\r\n"},
  };
  // Behind a wrapper the binary may see a file system that does not tell case
  // apart; there contest.40d is the band file's own name.
  if (test_support::tool_is_wrapped()) unrelated.erase("contest.40d");
  for (const auto& [name, bytes] : unrelated) {
    if (name.ends_with('/'))
      std::filesystem::create_directory(dir_.path() / name);
    else
      write_file(dir_.path() / name, bytes);
  }
  // An earlier run's sheet of every band that has no QSOs this time.
  for (int band = 0; band < band_count(); ++band)
    if (!has_qsos(band)) write_file(dir_.path() / sheet_name(band), "stale sheet\r\n");

  const std::string log = bench::generate_log(shape_of(GetParam()));
  run_tarvik();

  // nullopt: a sheet, whose bytes the other properties judge.
  std::map<std::string, std::optional<std::string>> expected(unrelated.begin(), unrelated.end());
  expected[log_name] = log;
  for (int band = 0; band < band_count(); ++band)
    if (has_qsos(band)) expected[sheet_name(band)] = std::nullopt;

  // Directories end in '/', as in the table above.
  std::map<std::string, std::string> found;
  for (const auto& [name, entry] : test_support::read_tree(dir_.path()))
    found[entry.kind == test_support::entry_kind::directory ? name + "/" : name] = entry.bytes;
  for (const auto& [name, bytes] : expected) {
    const auto it = found.find(name);
    if (it == found.end()) {
      ADD_FAILURE() << "missing: " << name;
    } else if (bytes) {
      EXPECT_TRUE(it->second == *bytes) << "changed: " << name;
    }
  }
  for (const auto& [name, bytes] : found) {
    if (!expected.contains(name)) ADD_FAILURE() << "unexpected: " << name;
  }
}

INSTANTIATE_TEST_SUITE_P(generated_logs, tarvik_run, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<property_case>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
