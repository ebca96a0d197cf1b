// The whole run, in-process, on a log of arbitrary bytes: it must end normally
// or with one of its own failure lines; after a normal end the directory holds
// the log as it was and exactly the sheets of the bands that had QSOs, each
// byte for byte what a plain model of the log makes of it, with the report's
// counts and TOTAL agreeing.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/band_file.h"
#include "base/band_table.h"
#include "base/failure.h"
#include "fuzz_support.h"
#include "log/log_format.h"
#include "platform/file.h"
#include "run/report.h"
#include "run/run.h"
#include "sheet_model.h"

namespace {

const std::string TYPED = "base";  // upper-cased by the run
const std::string BASE = "BASE";
const std::string LOG_NAME = BASE + ".TXT";

// The first byte steers the run: random bytes would almost never make a
// CCC-type log, and the mode option changes every zLog-type entry.
struct choice {
  int forcing;  // 0: as it is, 1: a CCC-type log, 2: a zLog-type log
  bool by_mode;
  int per_line;  // 1 .. 12
};

choice read_choice(std::uint8_t byte) {
  return {byte % 3, (byte / 3) % 2 == 1, 1 + (byte / 6) % 12};
}

void force_log_type(std::string& log, int forcing) {
  if (forcing == 1) {
    if (log.empty())
      log = "C";
    else
      log[0] = 'C';
  } else if (forcing == 2 && !log.empty() && (log[0] == 'C' || log[0] == '\r')) {
    // A CR is dropped on reading, so a 'C' behind it would still open the line.
    log[0] = 'c';
  }
}

// The routing rules as the band table states them: (column, byte, must equal)
// conditions that all hold. Rows of one log type exclude each other.
struct condition {
  std::size_t column;
  char byte;
  bool equal;
};
struct route {
  int band;
  std::vector<condition> all;
};

const std::vector<route> ZLOG_ROUTES = {
    {0, {{61, '9', true}}},
    {1, {{61, '5', true}}},
    {2, {{61, '7', true}}},
    {3, {{61, '4', true}, {60, '1', true}}},
    {4, {{61, '1', true}}},
    {5, {{61, '8', true}}},
    {6, {{61, '0', true}, {59, ' ', true}}},
    {7, {{61, '4', true}, {60, '1', false}}},
    {8, {{61, '0', true}, {59, '4', true}, {58, ' ', true}}},
    {9, {{61, '0', true}, {59, '2', true}}},
    {10, {{61, '0', true}, {59, '4', true}, {58, ' ', false}}},
    {11, {{61, '0', true}, {59, '6', true}}},
};
const std::vector<route> CCC_ROUTES = {
    {0, {{13, '6', true}}},
    {1, {{13, '8', true}}},
    {2, {{13, '4', true}}},
    {3, {{13, '2', true}}},
    {4, {{13, '1', true}, {14, '5', true}}},
    {5, {{13, '1', true}, {14, '5', false}}},
};

std::optional<int> band_of(std::string_view line, const std::vector<route>& routes,
                           std::size_t band_column) {
  if (line.size() <= band_column) return std::nullopt;
  for (const route& r : routes) {
    bool holds = true;
    for (const condition& c : r.all) holds = holds && ((line[c.column] == c.byte) == c.equal);
    if (holds) return r.band;
  }
  return std::nullopt;
}

struct run_model {
  bool ccc = false;
  int band_count = BAND_COUNT;
  sheet_layout layout{};
  std::array<std::vector<std::string>, BAND_COUNT> entries;
};

// The log as the run must read it: cut at the first Ctrl-Z, every CR dropped,
// lines cut at line feeds, the first line naming the type only.
run_model model_run(std::string_view log, const choice& c) {
  const std::string text = as_read(log);
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t nl = std::min(text.find('\n', at), text.size());
    lines.push_back(text.substr(at, nl - at));
    at = nl + 1;
  }
  run_model m;
  m.ccc = !lines.empty() && !lines[0].empty() && lines[0][0] == 'C';
  m.band_count = m.ccc ? 6 : BAND_COUNT;
  const key_rule rule = m.ccc ? key_rule::reversed : key_rule::portable_suffix;
  m.layout = {static_cast<std::int16_t>(c.per_line), static_cast<std::int16_t>(m.ccc ? 11 : 9),
              rule, c.by_mode};
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const std::optional<int> band =
        m.ccc ? band_of(line, CCC_ROUTES, 14) : band_of(line, ZLOG_ROUTES, 61);
    if (!band) continue;
    std::string entry = model_key(rule, model_token(line, m.ccc ? 5 : 4));
    // A zLog-type line's mode is its word from column 64 up to a blank; a
    // line too short to reach the column, or a blank there, gives none.
    if (c.by_mode && !m.ccc && line.size() > 64) {
      const std::string word = line.substr(64, line.find(' ', 64) - 64);
      if (!word.empty()) entry.append(" ").append(word);
    }
    m.entries[static_cast<std::size_t>(*band)].push_back(entry);
  }
  return m;
}

std::string band_name(int band) { return BASE + std::string(BANDS[band].extension); }

bool is_known_failure(const std::string& message) {
  static const std::set<std::string> known = {"read_file: Over MAX_LINE\n",
                                              "text2call: Write Error\n",
                                              "sort: Write Error\n",
                                              "text2call: Not enough memory\n",
                                              "get_nth_token_space: Not enough memory\n",
                                              "text2call: Read Error\n"};
  return known.count(message) == 1;
}

void check_normal_end(const run_model& m, const std::string& report_text, int status) {
  require(status == 0, "a normal end has status 0");
  const std::string recognition = m.ccc ? "Recognized this logfile as one of the CCC-types.\n"
                                        : "Recognized this logfile as one of the zLog-types.\n";
  require(report_text.find(recognition) != std::string::npos,
          "the report names the log type of the first line");

  std::set<std::string> expected_files = {LOG_NAME};
  std::int16_t column_count = 0;
  int total = 0;
  std::size_t report_at = 0;
  for (int b = 0; b < m.band_count; ++b) {
    const std::vector<std::string>& entries = m.entries[static_cast<std::size_t>(b)];
    const std::string name = band_name(b);
    std::string line;
    if (entries.empty()) {
      line = std::string(BANDS[b].label) + " : " + name + ",      0  QSO\n";
    } else {
      expected_files.insert(name);
      const std::string expected = model_sheet(name, entries, m.layout, column_count);
      std::string sheet;
      require(read_bytes(name, sheet), "a band with QSOs leaves its sheet");
      require(only_cr_lf_line_ends(sheet), "a sheet has CR LF line ends only");
      if (sheet != expected) {
        std::size_t at = 0;
        while (at < sheet.size() && at < expected.size() && sheet[at] == expected[at]) ++at;
        std::fprintf(stderr, "%s differs from the model at byte %zu of %zu (model %zu)\n",
                     name.c_str(), at, sheet.size(), expected.size());
      }
      require(sheet == expected, "a sheet holds its band's stations, sorted and once each");
      const int stations = static_cast<int>(model_stations(entries).size());
      total += stations;
      line = model_band_line(b, name, stations);
    }
    const std::size_t found = report_text.find(line, report_at);
    require(found != std::string::npos, "the report gives each band's count, in band order");
    report_at = found + line.size();
  }
  char total_line[64];
  std::snprintf(total_line, sizeof total_line, "TOTAL = %5d  QSOs", total);
  require(report_text.find(total_line, report_at) != std::string::npos,
          "the TOTAL is the sum of the bands' counts");

  const std::vector<std::string> left = directory_entries();
  require(std::set<std::string>(left.begin(), left.end()) == expected_files,
          "the log and the sheets of bands with QSOs are all that is left");
}

// The model knows the two line formats told apart by the first character; a
// first line with the signature of another export is read by that one's reader,
// and so is a file that a logging program saved.
bool model_applies(const std::string& log) {
  // A file a logging program saves is told first, by its name and bytes.
  input_file file;
  if (open_input(file, LOG_NAME) && recognise_saved_log(LOG_NAME, file) != nullptr) return false;
  // What the run recognises a log by: its first block, up to a Ctrl-Z.
  std::string_view start(log);
  start = start.substr(0, std::min<std::size_t>(start.find('\x1a'), 128 * 1024));
  if (start.starts_with("\xEF\xBB\xBF")) start.remove_prefix(3);
  const log_format& format = match_format(first_line_of(start), start);
  return &format == &ZLOG_FORMAT || &format == &CCC_FORMAT;
}

void clean_directory() {
  for (const std::string& name : directory_entries()) std::remove(name.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const choice c = read_choice(size > 0 ? data[0] : 0);
  std::string log(reinterpret_cast<const char*>(data) + (size > 0 ? 1 : 0),
                  size > 0 ? size - 1 : 0);
  force_log_type(log, c.forcing);
  const run_model m = model_run(log, c);

  enter_scratch_dir();
  write_bytes(LOG_NAME, log);
  const std::string num = std::to_string(c.per_line);
  std::vector<std::string> words = {TYPED, num};
  if (c.by_mode) words.emplace_back("m");
  report out;
  int status = -1;
  std::optional<std::string> failure;
  try {
    status = run(words, out);
  } catch (const run_failure& f) {
    failure = f.message;
  }

  bool over_limit = false;
  for (const auto& entries : m.entries) over_limit = over_limit || entries.size() > MAX_LINE;
  if (failure) {
    require(is_known_failure(*failure), "a failure is one of the run's own lines");
    require(over_limit == (*failure == "read_file: Over MAX_LINE\n"),
            "only a band over MAX_LINE ends the run with Over MAX_LINE");
  } else if (model_applies(log)) {
    require(!over_limit, "a band over MAX_LINE never ends normally");
    check_normal_end(m, out.text, status);
  } else {
    // Another export's signature: its own reader's tests judge the sheets; here
    // the run must still end cleanly and keep to its own files.
    require(status == 0, "a normal end has status 0");
    for (const std::string& name : directory_entries())
      require(name == LOG_NAME || name.rfind("BASE.", 0) == 0,
              "nothing is left but the log and band files");
  }
  std::string kept;
  require(read_bytes(LOG_NAME, kept) && kept == log, "the log is left as it was");
  clean_directory();
  leave_scratch_dir();
  return 0;
}
