// The check of a contest's logs, in-process, on two to four logs of arbitrary
// bytes and a command line the first bytes choose: it must end with status 0,
// or 1 when standard error says no log could be checked or an output could
// not be written; the logs stay as they were; nothing is left but CHECK.CSV,
// CHECK.HTML (when asked for) and the logs' reports, with the list of them,
// all in the output folder; CHECK.CSV is UTF-8 in CR LF lines, its header and then rows of
// nine fields each with a known verdict, and the table's total row counts
// its rows by verdict.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/failure.h"
#include "fuzz_support.h"
#include "run/report.h"
#include "run/run.h"
#include "sheet_model.h"

namespace {

// The names a log may have: each a kind the check reads by its extension,
// most with the station's call to find, one with none, one named as a report.
const char* const NAMES[] = {
    "JA1ABC.LOG",   "JA2XYZ.CBR", "ja3qqq.adi",  "JA4AAA.TXT", "JA5BBB.ALL", "ja6ccc.zlo",
    "JA7DDD.ZLOX",  "JA8EEE.LG8", "contest.log", "LOG.TXT",    "JH1ZZZ",     "JA9FFF.ADIF",
    "JA1ABC_2.txt", "JR0GGG.CHK", "m",           "notes.doc",
};
constexpr std::size_t NAME_COUNT = sizeof NAMES / sizeof NAMES[0];

// Logs are split at this byte, which no log kind uses.
constexpr char SEPARATOR = '\x1e';
constexpr std::size_t MOST_LOGS = 4;

const std::string LOG_FOLDER = "LOGS";
const std::string OUT_FOLDER = "OUT";

constexpr std::string_view VERDICTS[] = {"matched",    "dupe",       "busted", "not-in-log",
                                         "wrong-band", "wrong-mode", "unique", "unchecked"};
constexpr std::size_t VERDICT_KINDS = sizeof VERDICTS / sizeof VERDICTS[0];

struct choice {
  bool html;
  bool by_mode;
  bool into_folder;    // -o OUT
  bool window;         // --window given
  bool in_log_folder;  // the logs stand in LOGS/
  bool folder_named;   // and the command line names the folder, not the logs
  bool options_last;
  bool joined_window;  // --window=N rather than --window N
  int minutes;
};

struct given_log {
  std::string path;
  std::string bytes;
};

choice read_choice(const std::uint8_t* data, std::size_t size) {
  const std::uint8_t b0 = size > 0 ? data[0] : 0;
  const std::uint8_t b1 = size > 1 ? data[1] : 0;
  choice c{};
  c.html = (b0 & 1) != 0;
  c.by_mode = (b0 & 2) != 0;
  c.into_folder = (b0 & 4) != 0;
  c.window = (b0 & 8) != 0;
  c.in_log_folder = (b0 & 16) != 0;
  c.folder_named = c.in_log_folder && (b0 & 32) != 0;
  c.options_last = (b0 & 64) != 0;
  c.joined_window = (b0 & 128) != 0;
  // Small windows most often: QSOs minutes apart are where verdicts change.
  c.minutes = b1 < 240 ? b1 % 30 : (b1 - 240) * 96;
  return c;
}

// The logs after the two choice bytes: at most MOST_LOGS pieces, the last
// keeping any further separators; each piece's first byte names it.
std::vector<given_log> split_logs(std::string_view rest, const choice& c) {
  std::vector<std::string_view> pieces;
  while (pieces.size() + 1 < MOST_LOGS) {
    const std::size_t at = rest.find(SEPARATOR);
    if (at == std::string_view::npos) break;
    pieces.push_back(rest.substr(0, at));
    rest.remove_prefix(at + 1);
  }
  pieces.push_back(rest);
  if (pieces.size() < 2) pieces.emplace_back();
  std::vector<given_log> logs;
  std::set<std::string> taken;
  const std::string prefix = c.in_log_folder ? LOG_FOLDER + "/" : "";
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const std::string_view piece = pieces[i];
    const auto index = piece.empty() ? i : static_cast<std::uint8_t>(piece[0]) % NAME_COUNT;
    std::string name = NAMES[index];
    // A name given twice gets a prefix that reads as no call.
    if (taken.count(name) == 1) name = "d" + std::to_string(i) + "-" + name;
    taken.insert(name);
    logs.push_back({prefix + name, std::string(piece.empty() ? piece : piece.substr(1))});
  }
  return logs;
}

std::vector<std::string> command_line(const choice& c, const std::vector<given_log>& logs) {
  std::vector<std::string> options = {"--check"};
  if (c.html) options.emplace_back("--html");
  if (c.into_folder) options.insert(options.end(), {"-o", OUT_FOLDER});
  if (c.window && c.joined_window) options.push_back("--window=" + std::to_string(c.minutes));
  if (c.window && !c.joined_window)
    options.insert(options.end(), {"--window", std::to_string(c.minutes)});
  std::vector<std::string> rest;
  if (c.folder_named)
    rest.push_back(LOG_FOLDER);
  else
    for (const given_log& log : logs) rest.push_back(log.path);
  // A log named m stands before the last word, which is then the mode's.
  if (c.by_mode || (!rest.empty() && rest.back() == "m")) rest.emplace_back("m");
  std::vector<std::string> words = {options[0]};
  const std::vector<std::string> flags(options.begin() + 1, options.end());
  if (c.options_last) {
    words.insert(words.end(), rest.begin(), rest.end() - (rest.back() == "m" ? 1 : 0));
    words.insert(words.end(), flags.begin(), flags.end());
    if (rest.back() == "m") words.emplace_back("m");
  } else {
    words.insert(words.end(), flags.begin(), flags.end());
    words.insert(words.end(), rest.begin(), rest.end());
  }
  return words;
}

// RFC 4180 with CR LF rows: a field is quoted, with "" for a quote, or holds
// no quote, comma, CR or LF. Empty when the text is not such rows.
std::optional<std::vector<std::vector<std::string>>> csv_rows(std::string_view text) {
  std::vector<std::vector<std::string>> rows;
  std::size_t i = 0;
  while (i < text.size()) {
    std::vector<std::string> row;
    for (;;) {
      std::string field;
      if (i < text.size() && text[i] == '"') {
        ++i;
        for (;;) {
          if (i >= text.size()) return std::nullopt;
          if (text[i] == '"') {
            if (i + 1 < text.size() && text[i + 1] == '"') {
              field.push_back('"');
              i += 2;
              continue;
            }
            ++i;
            break;
          }
          field.push_back(text[i++]);
        }
      } else {
        while (i < text.size() && text[i] != ',' && text[i] != '\r' && text[i] != '\n') {
          if (text[i] == '"') return std::nullopt;
          field.push_back(text[i++]);
        }
      }
      row.push_back(field);
      if (i < text.size() && text[i] == ',') {
        ++i;
        continue;
      }
      if (text.substr(i, 2) != "\r\n") return std::nullopt;
      i += 2;
      break;
    }
    rows.push_back(row);
  }
  return rows;
}

// The numbers of the table's total row: QSOs, then one per verdict.
std::vector<std::int64_t> total_row(const std::string& table) {
  std::vector<std::int64_t> numbers;
  std::istringstream lines(table);
  std::string line;
  std::string last;
  while (std::getline(lines, line))
    if (line.starts_with("total ")) last = line;
  std::istringstream words(last.substr(5));
  std::int64_t n = 0;
  while (words >> n) numbers.push_back(n);
  return numbers;
}

void check_csv(const std::string& csv, const std::vector<given_log>& logs,
               const std::string& table) {
  require(is_utf8(csv), "CHECK.CSV is UTF-8");
  require(only_cr_lf_line_ends(csv), "CHECK.CSV has CR LF line ends only");
  const auto rows = csv_rows(csv);
  require(rows.has_value(), "CHECK.CSV is rows of RFC 4180 fields");
  const std::vector<std::string> header = {"log",  "place", "own_call", "call",  "band",
                                           "mode", "time",  "verdict",  "detail"};
  require(!rows->empty() && (*rows)[0] == header, "CHECK.CSV opens with its header");
  std::array<std::int64_t, VERDICT_KINDS> of = {};
  for (std::size_t r = 1; r < rows->size(); ++r) {
    const std::vector<std::string>& row = (*rows)[r];
    require(row.size() == header.size(), "every row of CHECK.CSV has nine fields");
    require(
        std::any_of(logs.begin(), logs.end(), [&](const given_log& l) { return l.path == row[0]; }),
        "a row of CHECK.CSV names one of the logs");
    const auto* known = std::find(std::begin(VERDICTS), std::end(VERDICTS), row[7]);
    require(known != std::end(VERDICTS), "a row's verdict is a known one");
    ++of[static_cast<std::size_t>(known - std::begin(VERDICTS))];
  }
  const std::vector<std::int64_t> total = total_row(table);
  require(total.size() == 1 + VERDICT_KINDS, "the table ends with a total row of every verdict");
  require(total[0] == static_cast<std::int64_t>(rows->size() - 1),
          "the total row's QSOs are the rows of CHECK.CSV");
  for (std::size_t x = 0; x < VERDICT_KINDS; ++x)
    require(total[x + 1] == of[x], "the total row counts the rows of CHECK.CSV by verdict");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const choice c = read_choice(data, size);
  const std::size_t header = std::min<std::size_t>(size, 2);
  const std::vector<given_log> logs =
      split_logs(std::string_view(reinterpret_cast<const char*>(data) + header, size - header), c);

  enter_scratch_dir();
  if (c.in_log_folder)
    require(std::filesystem::create_directory(LOG_FOLDER), "fuzz: make the logs' folder");
  if (c.into_folder)
    require(std::filesystem::create_directory(OUT_FOLDER), "fuzz: make the output folder");
  for (const given_log& log : logs) write_bytes(log.path, log.bytes);

  report out;
  int status = -1;
  try {
    status = run(command_line(c, logs), out);
  } catch (const run_failure& f) {
    std::fprintf(stderr, "%s", f.message.c_str());
    require(false, "a check of readable logs ends with a status, not a failure");
  }

  require(status == 0 || status == 1, "a check ends with status 0 or 1");
  const bool none_checked =
      out.notes.find("tarvik: no log could be checked\n") != std::string::npos;
  const bool unwritten = out.notes.find("tarvik: cannot create ") != std::string::npos ||
                         out.notes.find("tarvik: cannot write ") != std::string::npos;
  require((status == 1) == (none_checked || unwritten),
          "status 1 exactly when no log could be checked or an output not written");

  for (const given_log& log : logs) {
    std::string kept;
    require(read_bytes(log.path, kept) && kept == log.bytes, "the logs are left as they were");
  }

  const std::string out_prefix = c.into_folder ? OUT_FOLDER + "/" : "";
  std::set<std::string> made;
  std::size_t reports = 0;
  for (const std::string& name : tree_entries()) {
    if (name == LOG_FOLDER + "/" || name == OUT_FOLDER + "/") continue;
    if (std::any_of(logs.begin(), logs.end(), [&](const given_log& l) { return l.path == name; }))
      continue;
    require(name.starts_with(out_prefix) && name.find('/', out_prefix.size()) == std::string::npos,
            "the check writes into the output folder only");
    const std::string file = name.substr(out_prefix.size());
    if (file == ".tarvik-check") continue;  // the list of the outputs, judged below
    const bool is_report = file.size() > 4 && file.ends_with(".CHK");
    require(file == "CHECK.CSV" || (file == "CHECK.HTML" && c.html) || is_report,
            "the check leaves CHECK.CSV, CHECK.HTML when asked for, and reports only");
    if (is_report) {
      ++reports;
      std::string bytes;
      require(read_bytes(name, bytes) && only_cr_lf_line_ends(bytes),
              "a log's report has CR LF line ends only");
    }
    made.insert(file);
  }
  require(!none_checked || made.empty(), "no log checked, nothing written");
  std::string list;
  if (read_bytes(out_prefix + ".tarvik-check", list)) {
    std::set<std::string> listed;
    const std::string head = "tarvik check outputs 1\n";
    require(list.starts_with(head), "the list of the outputs opens with its header");
    for (std::size_t at = head.size(); at < list.size();) {
      const std::size_t end = list.find('\n', at);
      require(end != std::string::npos, "the list of the outputs is whole lines");
      listed.insert(list.substr(at, end - at));
      at = end + 1;
    }
    require(listed == made, "the list of the outputs names every output and nothing else");
  } else {
    require(made.empty(), "outputs come with their list");
  }
  require(reports <= logs.size(), "a report per checked log at most");

  if (!none_checked && !unwritten) {
    std::string csv;
    require(read_bytes(out_prefix + "CHECK.CSV", csv), "a check leaves CHECK.CSV");
    check_csv(csv, logs, out.text);
    require(reports >= 1, "a checked log has its report");
    if (c.html) {
      std::string page;
      require(read_bytes(out_prefix + "CHECK.HTML", page), "--html leaves CHECK.HTML");
      require(is_utf8(page) && page.starts_with("<!DOCTYPE html>\n") && page.ends_with("</html>\n"),
              "CHECK.HTML is one whole UTF-8 document");
    }
  }

  clean_directory();
  leave_scratch_dir();
  return 0;
}
