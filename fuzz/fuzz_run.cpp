// The whole run, in-process, on a log of arbitrary bytes and a command line
// its first bytes choose: it must end normally or with one of its own failure
// lines; after a normal end the directory holds the log as it was and exactly
// the sheets of the bands that had QSOs (and the page, when asked for), each
// sheet byte for byte what a plain model of the log makes of it, the page
// showing every station of them, the report's counts and TOTAL agreeing and
// the duplicates named as the model names them. A write made to fail ends the
// run with a Write Error, and so may a rename or an unlink made to fail, when
// the files go in place: then nothing but the log is left. Nothing else does.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/band_file.h"
#include "base/band_table.h"
#include "base/failure.h"
#include "base/staging.h"
#include "fuzz_support.h"
#include "log/log_format.h"
#include "log/log_reader.h"
#include "log/summary_sheet.h"
#include "platform/file.h"
#include "platform/write_faults.h"
#include "run/report.h"
#include "run/run.h"
#include "sheet_model.h"

namespace {

// The console spells the control bytes of what it quotes from the log as
// \xNN, two lower-case hex digits; the model's own spelling of that rule.
std::string spelt_for_the_console(const std::string& text) {
  static const char HEX[] = "0123456789abcdef";
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) {
      out += "\\x";
      out += HEX[byte >> 4];
      out += HEX[byte & 15];
    } else {
      out += c;
    }
  }
  return out;
}

const std::string BASE = "BASE";

// How the log is named on the command line and on disk: each a way the
// lookup finds it, and every one gives band files named after BASE.
struct log_naming {
  const char* typed;
  const char* file;
};
const log_naming NAMINGS[] = {
    {"base", "BASE.TXT"},      // the name upper-cased, .TXT added
    {"base.txt", "BASE.TXT"},  // typed as a file manager shows it
    {"base", "base.txt"},      // kept as typed, a lower-case extension added
    {"base", "Base.Txt"},      // only a look at the folder ignoring case finds it
};

// The first bytes steer the run: random bytes would almost never make a
// CCC-type log, and the mode option changes every zLog-type entry. The
// rest is the log.
constexpr std::size_t HEADER = 5;

struct choice {
  // Byte 0.
  int forcing;  // 0: as it is, 1: a CCC-type log, 2: a zLog-type log
  bool by_mode;
  int per_line;  // 1 .. 12
  // Byte 1: the options, and how the command line gives them.
  bool html;
  bool dupes;
  bool utf8;
  bool into_folder;    // the band files go into a folder of their own
  bool long_line;      // one line is made longer than a line the reader holds
  bool no_num;         // Num left out: the default per line
  bool options_last;   // the options after the filename, Num and m
  bool joined_folder;  // --output-dir=FOLDER rather than -o FOLDER
  // Byte 2: the low-level write that fails (from 1; 0 for none), and whether
  // every later one fails too, as on a disk that stays full.
  int failing_write;
  bool disk_stays_full;
  // Byte 3: which line is made long, how the log is named, and whether it
  // stands in a folder of its own.
  int long_line_at;
  log_naming naming;
  bool in_log_folder;
  // Byte 4: the rename and the unlink that fail (from 1; 0 for none), as
  // when the files go in place.
  int failing_rename;
  int failing_unlink;
};

choice read_choice(const std::uint8_t* data, std::size_t size) {
  std::uint8_t b[HEADER] = {};
  for (std::size_t i = 0; i < HEADER && i < size; ++i) b[i] = data[i];
  choice c{};
  c.forcing = b[0] % 3;
  c.by_mode = (b[0] / 3) % 2 == 1;
  c.per_line = 1 + (b[0] / 6) % 12;
  c.html = (b[1] & 1) != 0;
  c.dupes = (b[1] & 2) != 0;
  c.utf8 = (b[1] & 4) != 0;
  c.into_folder = (b[1] & 8) != 0;
  c.long_line = (b[1] & 16) != 0;
  c.no_num = (b[1] & 32) != 0;
  c.options_last = (b[1] & 64) != 0;
  c.joined_folder = (b[1] & 128) != 0;
  c.failing_write = b[2] & 0x7F;
  c.disk_stays_full = (b[2] & 0x80) != 0;
  c.long_line_at = b[3] & 0x1F;
  c.naming = NAMINGS[(b[3] >> 5) & 3];
  c.in_log_folder = (b[3] & 0x80) != 0;
  c.failing_rename = b[4] & 0x1F;
  c.failing_unlink = b[4] >> 5;
  return c;
}

const std::string FOLDER = "OUT";
// Bytes that mean something to HTML, to CSS and to a shell, in the name of
// the folder the log may stand in: the page shows the log's name.
const std::string LOG_FOLDER = "a&\"<\\'>b";

std::string log_prefix(const choice& c) { return c.in_log_folder ? LOG_FOLDER + "/" : ""; }

std::string log_path(const choice& c) { return log_prefix(c) + c.naming.file; }

// Where the band files and the page go, as the run names them.
std::string output_prefix(const choice& c) { return c.into_folder ? FOLDER + "/" : log_prefix(c); }

// Without Num, the documented eight stations a line.
int per_line_of(const choice& c) { return c.no_num ? 8 : c.per_line; }

std::vector<std::string> command_line(const choice& c) {
  std::vector<std::string> options;
  if (c.html) options.emplace_back("--html");
  if (c.dupes) options.emplace_back("--dupes");
  if (c.utf8) options.emplace_back("--utf8");
  if (c.into_folder && c.joined_folder) options.push_back("--output-dir=" + FOLDER);
  if (c.into_folder && !c.joined_folder) options.insert(options.end(), {"-o", FOLDER});
  std::vector<std::string> rest = {log_prefix(c) + c.naming.typed};
  if (!c.no_num) rest.push_back(std::to_string(c.per_line));
  if (c.by_mode) rest.emplace_back("m");
  std::vector<std::string> words = c.options_last ? rest : options;
  const std::vector<std::string>& behind = c.options_last ? options : rest;
  words.insert(words.end(), behind.begin(), behind.end());
  return words;
}

// Blanks before the line feed of one line, past what the reader holds of a
// line: a reader that goes by tokens and columns near the start reads the
// line as it was, and the reader's cut and skip of a line's rest are run.
void make_line_long(std::string& log, int which) {
  const std::size_t lines = static_cast<std::size_t>(std::count(log.begin(), log.end(), '\n')) + 1;
  std::size_t at = 0;
  for (std::size_t n = static_cast<std::size_t>(which) % lines; n > 0; --n)
    at = log.find('\n', at) + 1;
  log.insert(std::min(log.find('\n', at), log.size()), LINE_HOLD + LINE_HOLD / 2, ' ');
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
  std::vector<model_qso> qsos;  // in the log's order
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
  m.layout = {static_cast<std::int16_t>(per_line_of(c)), static_cast<std::int16_t>(m.ccc ? 11 : 9),
              rule, c.by_mode, c.utf8};
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const std::optional<int> band =
        m.ccc ? band_of(line, CCC_ROUTES, 14) : band_of(line, ZLOG_ROUTES, 61);
    if (!band) continue;
    // A CCC-type header line ("OPERATORS: QJ1TST") routed by its columns but
    // with no call is no station.
    const std::string first_word = model_token(line, 1);
    if (m.ccc && model_token(line, 5).empty() && first_word.size() > 1 && first_word.back() == ':')
      continue;
    std::string entry = model_key(rule, model_token(line, m.ccc ? 5 : 4));
    // A zLog-type line's mode is its word from column 64 up to a blank; a
    // line too short to reach the column, or a blank there, gives none.
    if (c.by_mode && !m.ccc && line.size() > 64) {
      const std::string word = line.substr(64, line.find(' ', 64) - 64);
      if (!word.empty()) entry.append(" ").append(word);
    }
    m.entries[static_cast<std::size_t>(*band)].push_back(entry);
    m.qsos.push_back({*band, entry, static_cast<std::int64_t>(i + 1)});
  }
  return m;
}

std::string band_file_name(const choice& c, int band) {
  return output_prefix(c) + BASE + std::string(BANDS[band].extension);
}

bool is_known_failure(const std::string& message) {
  static const std::set<std::string> known = {
      "read_file: Over MAX_LINE\n", "sort: Write Error\n", "text2call: Not enough memory\n",
      "get_nth_token_space: Not enough memory\n", "text2call: Read Error\n"};
  return known.count(message) == 1;
}

// No folder is made but the one the log stands in and the one asked for.
void check_folders(const choice& c, const std::set<std::string>& tree) {
  std::set<std::string> folders;
  for (const std::string& name : tree)
    if (name.ends_with('/')) folders.insert(name);
  std::set<std::string> expected;
  if (c.in_log_folder) expected.insert(LOG_FOLDER + "/");
  if (c.into_folder) expected.insert(FOLDER + "/");
  require(folders == expected, "no folder is made or removed");
}

// Whatever the end, the log and only files named after it where band files go.
void check_own_files_only(const choice& c) {
  const std::set<std::string> tree = tree_entries();
  check_folders(c, tree);
  require(tree.count(log_path(c)) == 1, "the log stays where it is");
  for (const std::string& name : tree)
    require(name.ends_with('/') || name == log_path(c) ||
                name.rfind(output_prefix(c) + BASE + ".", 0) == 0,
            "nothing is left but the log and band files where band files go");
}

// The page's pieces for a band, in order within the band's one section, and
// no more stations there than the sheet has.
void check_page_band(const std::string& page, const run_model& m, int b) {
  const std::vector<std::string>& entries = m.entries[static_cast<std::size_t>(b)];
  const std::vector<std::string> pieces =
      model_page_band(b, entries, m.layout.keyed_by, m.layout.by_mode);
  const std::size_t open = page.find(pieces[0]);
  require(open != std::string::npos, "the page has a section for each band with stations");
  const std::size_t close = page.find("</section>", open);
  require(close != std::string::npos, "a band's section is closed");
  std::size_t at = open + pieces[0].size();
  for (std::size_t i = 1; i < pieces.size(); ++i) {
    const std::size_t found = page.find(pieces[i], at);
    if (found == std::string::npos || found > close)
      std::fprintf(stderr, "band %d: the page lacks %s\n", b, pieces[i].c_str());
    require(found != std::string::npos && found < close,
            "the page shows every heading and station of a sheet, in its order, escaped");
    at = found + pieces[i].size();
  }
  std::size_t items = 0;
  for (std::size_t i = page.find("<li>", open); i < close; i = page.find("<li>", i + 1)) ++items;
  require(items == model_stations(entries).size(), "a band's section lists its stations only");
}

void check_page(const std::string& page, const run_model& m, const choice& c, int total,
                const std::vector<std::string>& dupes) {
  require(is_utf8(page), "the page is UTF-8 throughout");
  require(page.starts_with("<!DOCTYPE html>\n") && page.ends_with("</body>\n</html>\n"),
          "the page is one whole document");
  int sections = 0;
  for (int b = 0; b < m.band_count; ++b) {
    if (m.entries[static_cast<std::size_t>(b)].empty()) continue;
    ++sections;
    check_page_band(page, m, b);
    // The column's least width follows the band's widest call; the share of
    // the line is the sheet's stations per line.
    const std::string grid = "#band-" + std::to_string(b + 1) +
                             " ol.stations { grid-template-columns: repeat(auto-fill, minmax(max(";
    const std::size_t at = page.find(grid);
    require(at != std::string::npos, "the page gives each band's section its grid");
    const int columns = std::max(per_line_of(c), 1);
    const std::string share = "ch, (100% - " + std::to_string(columns - 1) + "ch) / " +
                              std::to_string(columns) + " - 0.1px), 1fr)); }\n";
    const std::size_t shared = page.find(share, at + grid.size());
    require(shared != std::string::npos && page.find('\n', at) == shared + share.size() - 1,
            "the page's grid has the sheet's stations per line");
  }
  int found = 0;
  for (std::size_t i = page.find("<section class=\"band\""); i != std::string::npos;
       i = page.find("<section class=\"band\"", i + 1))
    ++found;
  require(found == sections, "the page has sections only for the bands with stations");
  require(page.find("content: \"" + model_css_text(log_path(c)) + "\"") != std::string::npos,
          "the page's running head names the log, escaped for CSS");
  require(page.find("<title>" + model_page_text(log_path(c))) != std::string::npos,
          "the page's title names the log, escaped");
  require(page.find("Total</th><td class=\"n\">" + std::to_string(total) + "</td>") !=
              std::string::npos,
          "the page's report gives the TOTAL");
  if (c.dupes)
    require(page.find(model_page_dupes(dupes)) != std::string::npos,
            "the page names the duplicates the report names");
  else
    require(page.find("id=\"dupes\"") == std::string::npos,
            "the page names no duplicates unless asked to");
}

void check_normal_end(const run_model& m, const choice& c, const std::string& report_text,
                      int status) {
  require(status == 0, "a normal end has status 0");
  const std::string recognition = m.ccc ? "Recognized this logfile as one of the CCC-types.\n"
                                        : "Recognized this logfile as one of the zLog-types.\n";
  require(report_text.find(recognition) != std::string::npos,
          "the report names the log type of the first line");

  std::set<std::string> expected_files;
  std::int16_t column_count = 0;
  int total = 0;
  std::size_t report_at = 0;
  for (int b = 0; b < m.band_count; ++b) {
    const std::vector<std::string>& entries = m.entries[static_cast<std::size_t>(b)];
    const std::string name = band_file_name(c, b);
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

  // The duplicates close the report, one a line, in the log's order.
  const std::vector<std::string> dupes =
      c.dupes ? model_dupe_lines(log_path(c), m.qsos, m.layout.keyed_by, m.layout.by_mode)
              : std::vector<std::string>{};
  std::string ending = "normal termination...\n";
  for (const std::string& line : dupes) ending += spelt_for_the_console(line) + "\n";
  require(report_text.ends_with(ending), "the report ends with the duplicates the model names");

  if (c.html) {
    const std::string page_name = output_prefix(c) + BASE + ".HTML";
    expected_files.insert(page_name);
    std::string page;
    require(read_bytes(page_name, page), "--html leaves the page");
    check_page(page, m, c, total, dupes);
  }

  const std::set<std::string> tree = tree_entries();
  check_folders(c, tree);
  expected_files.insert(log_path(c));
  std::set<std::string> files;
  for (const std::string& name : tree)
    if (!name.ends_with('/')) files.insert(name);
  require(files == expected_files, "the sheets of bands with QSOs and the page are all it leaves");
}

// The model knows the two line formats told apart by the first character; a
// first line with the signature of another export is read by that one's reader,
// and so is a file that a logging program saved.
bool model_applies(const std::string& log, const std::string& name) {
  // A file a logging program saves is told first, by its name and bytes.
  input_file file;
  if (open_input(file, name) && recognise_saved_log(name, file) != nullptr) return false;
  // What the run recognises a log by: its first block, up to a Ctrl-Z.
  std::string_view start(log);
  start = start.substr(0, std::min<std::size_t>(start.find('\x1a'), 128 * 1024));
  if (start.starts_with("\xEF\xBB\xBF")) start.remove_prefix(3);
  // A summary sheet is read as the log it holds, which the model does not know.
  const log_format& format = match_format(first_line_of(start), start);
  if (format.unwrap != nullptr) return false;
  return format.told_by == evidence::anything || format.told_by == evidence::first_character;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const choice c = read_choice(data, size);
  const std::size_t header = std::min(size, HEADER);
  std::string log(reinterpret_cast<const char*>(data) + header, size - header);
  force_log_type(log, c.forcing);
  if (c.long_line) make_line_long(log, c.long_line_at);
  const run_model m = model_run(log, c);

  enter_scratch_dir();
  if (c.in_log_folder)
    require(std::filesystem::create_directory(LOG_FOLDER), "fuzz: make the log's folder");
  write_bytes(log_path(c), log);
  if (c.into_folder)
    require(std::filesystem::create_directory(FOLDER), "fuzz: make the output folder");
  report out;
  int status = -1;
  std::optional<std::string> failure;
  fail_write(static_cast<std::uint64_t>(c.failing_write), c.disk_stays_full);
  fail_change(static_cast<std::uint64_t>(c.failing_rename),
              static_cast<std::uint64_t>(c.failing_unlink));
  try {
    status = run(command_line(c), out);
  } catch (const run_failure& f) {
    failure = f.message;
  }
  const bool write_failed = write_failed_on_purpose();
  const bool change_failed = change_failed_on_purpose();
  fail_write(0, false);
  fail_change(0, 0);

  bool over_limit = false;
  for (const auto& entries : m.entries) over_limit = over_limit || entries.size() > MAX_ENTRIES;
  // The keys of a band are never written: only a sheet or the page can fail.
  const bool write_error = failure && *failure == "sort: Write Error\n";
  // A failed rename or unlink may also be one the run makes again and
  // gets through (an empty band's staged file, removed before the commit).
  require(write_failed ? write_error : !write_error || change_failed,
          "a Write Error ends the run exactly when a write, a rename or an unlink failed");
  if (change_failed && write_error && !write_failed) {
    // A commit that fails leaves the files before it, none here, and at the
    // most what the next run in the folder undoes and clears away before it
    // stages anything (a file whose removal failed, a journal whose undoing
    // did): as that run does, nothing but the log is left.
    std::string problem;
    require(recover_folder(output_prefix(c), {}, problem),
            "what a failed commit leaves, the next run in its folder undoes");
    for (const std::string& name : tree_entries())
      require(name.ends_with('/') || name == log_path(c),
              "a commit that fails leaves nothing but the log once the next run cleared up");
  }
  if (failure) {
    require(is_known_failure(*failure), "a failure is one of the run's own lines");
    if (!write_failed && !change_failed)
      require(over_limit == (*failure == "read_file: Over MAX_LINE\n"),
              "only a band over MAX_ENTRIES ends the run with Over MAX_LINE");
    check_own_files_only(c);
  } else if (model_applies(log, log_path(c))) {
    require(!over_limit, "a band over MAX_ENTRIES never ends normally");
    check_normal_end(m, c, out.text, status);
  } else {
    // Another export's signature: its own reader's tests judge the sheets; here
    // the run must still end cleanly and keep to its own files.
    require(status == 0, "a normal end has status 0");
    check_own_files_only(c);
  }
  std::string kept;
  require(read_bytes(log_path(c), kept) && kept == log, "the log is left as it was");
  clean_directory();
  leave_scratch_dir();
  return 0;
}
