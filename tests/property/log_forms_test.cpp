// Seeded QSOs written as Cabrillo, ADIF and delimited tables, each kind in its plain form and
// with what an editor or another system adds: a byte-order mark, CR LF line ends, blank
// lines. Every form of a kind must make the same sheets, and the plain form the sheets of
// the QSOs the generator wrote.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "log_generator.h"
#include "support/files.h"
#include "support/process.h"
#include "tarvik_output.h"

namespace {

using test_support::read_file;
using test_support::write_file;

// Written out here rather than taken from the program: a frequency on each band in kHz,
// and each band file's extension.
constexpr std::array<long long, 12> KHZ = {1810,  3510,   7010,   14010,   21010,   28010,
                                           50100, 144100, 430100, 1294000, 2400100, 5760100};
constexpr std::array<const char*, 12> EXTENSIONS = {".19D", ".80D", ".40D", ".20D", ".15D", ".10D",
                                                    ".06D", ".02D", ".43D", ".12D", ".24D", ".56D"};
constexpr std::array<const char*, 5> MODES = {"CW", "SSB", "FM", "AM", "RTTY"};

struct written_qso {
  int band;
  std::string call, mode;
};

std::vector<written_qso> qsos_of(std::uint64_t seed) {
  const auto bands = bench::generated_qsos(
      {.type = bench::log_type::zlog, .lines_per_band = 40, .bands = 12, .seed = seed});
  std::vector<written_qso> qsos;
  // Band by band in turn, so that the log goes up and down the bands.
  for (std::size_t i = 0;; ++i) {
    bool any = false;
    for (std::size_t b = 0; b < bands.size(); ++b) {
      if (i >= bands[b].size()) continue;
      any = true;
      const char m = bands[b][i].mode;
      const std::size_t mode = m == 'C' ? 0 : m == 'S' ? 1 : m == 'F' ? 2 : m == 'A' ? 3 : 4;
      qsos.push_back({static_cast<int>(b), bands[b][i].call, MODES[mode]});
    }
    if (!any) return qsos;
  }
}

// kHz as MHz with three decimals, the decimal mark given.
std::string mhz_of(long long khz, char mark) {
  std::string decimals = std::to_string(khz % 1000);
  decimals.insert(0, 3 - decimals.size(), '0');
  return std::to_string(khz / 1000) + mark + decimals;
}

enum class kind { cabrillo, adif, csv, tsv, semicolon };

// The log as its kind writes it, every line ended by LF alone.
std::vector<std::string> lines_of(kind k, const std::vector<written_qso>& qsos) {
  std::vector<std::string> lines;
  const auto field = [](const char* name, const std::string& value) {
    // Appended, not a chain of +: GCC 12 sees a false overlap in "<" + std::string.
    std::string text("<");
    text.append(name).append(":").append(std::to_string(value.size())).append(">");
    return text.append(value).append(" ");
  };
  switch (k) {
    case kind::cabrillo:
      lines = {"START-OF-LOG: 3.0", "CALLSIGN: JA9XYZ"};
      break;
    case kind::adif:
      lines = {"Made for a test <ADIF_VER:5>3.1.0 <EOH>"};
      break;
    case kind::csv:
      lines = {"Call,Freq,Mode"};
      break;
    case kind::tsv:
      lines = {"CALL\tFREQ\tMODE"};
      break;
    case kind::semicolon:
      lines = {"Call;QRG;Mode"};
      break;
  }
  for (const written_qso& q : qsos) {
    const long long khz = KHZ[static_cast<std::size_t>(q.band)];
    switch (k) {
      case kind::cabrillo:
        lines.push_back("QSO: " + std::to_string(khz) + " " + q.mode +
                        " 2017-06-04 0900 JA9XYZ 599 001 " + q.call + " 599 002");
        break;
      case kind::adif:
        lines.push_back(field("CALL", q.call) + field("FREQ", mhz_of(khz, '.')) +
                        field("MODE", q.mode) + "<EOR>");
        break;
      case kind::csv:
        lines.push_back(q.call + "," + mhz_of(khz, '.') + "," + q.mode);
        break;
      case kind::tsv:
        lines.push_back(q.call + "\t" + mhz_of(khz, '.') + "\t" + q.mode);
        break;
      case kind::semicolon:
        lines.push_back(q.call + ";\"" + mhz_of(khz, ',') + "\";" + q.mode);
        break;
    }
  }
  return lines;
}

struct form {
  const char* name;
  bool bom, crlf, blank_lines;
};

constexpr form FORMS[] = {
    {"plain", false, false, false},    {"bom", true, false, false},
    {"crlf", false, true, false},      {"blank_lines", false, false, true},
    {"all_of_them", true, true, true},
};

std::string text_of(const std::vector<std::string>& lines, const form& f) {
  const std::string end = f.crlf ? "\r\n" : "\n";
  std::string text = f.bom ? "\xEF\xBB\xBF" : "";
  if (f.blank_lines) text.append(end).append(" \t").append(end);
  for (const std::string& line : lines) {
    text.append(line).append(end);
    if (f.blank_lines) text.append(end);
  }
  return text;
}

// Every band file a run on `text` leaves, by name.
std::map<std::string, std::string> sheets_of(const std::string& text) {
  test_support::temp_dir dir("tarvik-log-forms");
  write_file(dir.path() / "CONTEST.TXT", text);
  test_support::process_request request;
  request.command = test_support::tool_command(TARVIK_BINARY, {"contest"});
  request.dir = dir.path();
  const test_support::process_result run = test_support::run_process(request);
  EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
  std::map<std::string, std::string> sheets;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    if (entry.path().filename() != "CONTEST.TXT")
      sheets[entry.path().filename().string()] = read_file(entry.path());
  return sheets;
}

struct kind_case {
  const char* name;
  kind k;
};

constexpr kind_case KINDS[] = {{"cabrillo", kind::cabrillo},
                               {"adif", kind::adif},
                               {"csv", kind::csv},
                               {"tsv", kind::tsv},
                               {"semicolon_decimal_comma", kind::semicolon}};

TEST(log_forms, every_form_of_a_log_makes_the_sheets_of_its_qsos) {
  for (const std::uint64_t seed : {21U, 22U}) {
    const std::vector<written_qso> qsos = qsos_of(seed);
    // The calls each band's sheet must show, each once.
    std::map<std::string, std::multiset<std::string>> want;
    std::map<std::string, std::set<std::string>> seen;
    for (const written_qso& q : qsos) {
      const std::string name =
          std::string("CONTEST") + EXTENSIONS[static_cast<std::size_t>(q.band)];
      if (seen[name].insert(q.call).second) want[name].insert(q.call);
    }
    for (const kind_case& c : KINDS) {
      SCOPED_TRACE(std::string(c.name) + ", seed " + std::to_string(seed));
      const std::vector<std::string> lines = lines_of(c.k, qsos);
      const std::map<std::string, std::string> plain = sheets_of(text_of(lines, FORMS[0]));
      std::map<std::string, std::multiset<std::string>> got;
      for (const auto& [name, bytes] : plain) {
        const parsed_sheet sheet = parse_sheet(bytes, 9);
        EXPECT_EQ(sheet.error, "") << name;
        for (const std::string& call : calls_of(sheet)) got[name].insert(call);
      }
      EXPECT_EQ(got, want);
      for (const form& f : FORMS) EXPECT_EQ(sheets_of(text_of(lines, f)), plain) << f.name;
    }
  }
}

}  // namespace
