// Runs one end-to-end case against a binary and compares stdout, exit status and the
// resulting directory tree byte for byte.
//
//   e2e_driver [--show] <binary> <case-dir> <work-root> [<log> <set>]
//
// A case is data: args (one argument per line), input/ (copied into a fresh run
// directory), optionally fsize_limit (bytes a file may grow to), environment (NAME=VALUE
// lines, added to the run's environment) and a generate script
// for files too large to store (case_generator.h), and expected/stdout, expected/status
// and expected/files/ (everything the run directory must hold afterwards, nothing more);
// expected/stderr, where a case has one, is compared too (behind a wrapper,
// expected/stderr_under_a_wrapper instead where the case has one).
//
// A table case runs the same expectations on several logs: one run for each log and
// set its `table` names, one line "LOG SET [SET...]" a log (# starts a comment).
//   logs/LOG/  the log as input/ or a generate script, as a case holds it; the run must
//              leave it as it was, so it is expected back unchanged. Every other file
//              here is a line of the expectations that depends on the log (below).
//   SET/       args, expected/ and the optional files of a case, but no input/. In
//              expected/stdout and expected/stderr a line {NAME} stands for the bytes
//              of logs/LOG/NAME (no line end added; the file may be empty).
// With <log> <set>, only that run; without, every run of the table in turn.
//
// --show runs the case and prints what the binary gave, stdout, stderr, status and
// every file left behind, with bytes outside printable ASCII escaped, for a person to
// check while writing a case by hand. It writes nothing into the case and judges nothing.
//
// With TARVIK_TEST_WRAPPER set, the binary runs behind that command (such as "wine").
//
// Exit status: 0 the case passed (or was shown), 1 the binary's result differs,
// 2 the case or the environment is broken, so no verdict about the binary is possible,
// 77 the case holds a not_under_a_wrapper file and the binary runs behind a wrapper.

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "case_generator.h"
#include "support/files.h"
#include "support/process.h"

namespace fs = std::filesystem;
using test_support::entry_kind;
using test_support::read_file;
using test_support::tree;

namespace {

constexpr int exit_pass = 0;
constexpr int exit_mismatch = 1;
constexpr int exit_setup = 2;
constexpr int exit_skipped = 77;

// Kept apart from mismatches so a broken case never reads as a fault of the binary.
struct setup_error : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Strict on purpose: "3 " or "0x3" in a case file is a typo, not a number.
unsigned long long parse_decimal(const fs::path& path) {
  std::string text = read_file(path);
  if (!text.empty() && text.back() == '\n') text.pop_back();
  if (text.empty() || text.size() > 18 ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    throw setup_error(path.string() + " must hold one decimal number");
  }
  return std::stoull(text);
}

std::vector<std::string> read_args(const fs::path& path) {
  const std::string text = read_file(path);
  std::vector<std::string> args;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    args.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return args;
}

std::vector<std::pair<std::string, std::string>> read_environment(const fs::path& path) {
  std::vector<std::pair<std::string, std::string>> variables;
  for (const std::string& line : read_args(path)) {
    const std::size_t equals = line.find('=');
    if (equals == 0 || equals == std::string::npos)
      throw setup_error(path.string() + ": a line is not NAME=VALUE: " + line);
    variables.emplace_back(line.substr(0, equals), line.substr(equals + 1));
  }
  return variables;
}

void require_plain(const tree& t, const fs::path& root) {
  for (const auto& [name, n] : t) {
    if (n.kind == entry_kind::other) {
      throw setup_error((root / name).string() + " is neither a regular file nor a directory");
    }
  }
}

// Quotes and backslashes are escaped too, so the quoted text reads back unambiguously.
std::string escaped(std::string_view bytes) {
  static constexpr std::pair<char, std::string_view> named[] = {
      {'\r', "\\r"}, {'\n', "\\n"}, {'\a', "\\a"}, {'\t', "\\t"}, {'\\', "\\\\"}, {'"', "\\\""}};
  std::string out;
  for (const char c : bytes) {
    const auto* name = std::find_if(std::begin(named), std::end(named),
                                    [c](const auto& entry) { return entry.first == c; });
    const auto u = static_cast<unsigned char>(c);
    if (name != std::end(named)) {
      out += name->second;
    } else if (u >= 0x20 && u < 0x7f) {
      out += c;
    } else {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02x", u);
      out += hex;
    }
  }
  return out;
}

// Shows the bytes just before the difference and from it on, split at the differing byte.
std::string context(std::string_view bytes, std::size_t offset) {
  constexpr std::size_t radius = 24;
  const std::size_t from = offset > radius ? offset - radius : 0;
  const std::size_t at = std::min(offset, bytes.size());
  const std::string_view after = bytes.substr(at, radius);
  return std::string(from > 0 ? "..." : "") + "\"" + escaped(bytes.substr(from, at - from)) +
         "\" | \"" + escaped(after) + "\"" + (at + after.size() < bytes.size() ? "..." : "");
}

// Returns true when the two byte strings are equal; otherwise reports where they first differ.
bool compare_bytes(const std::string& label, std::string_view expected, std::string_view actual) {
  const auto [e, a] = std::mismatch(expected.begin(), expected.end(), actual.begin(), actual.end());
  if (e == expected.end() && a == actual.end()) return true;
  const auto offset = static_cast<std::size_t>(e - expected.begin());
  const auto line = 1 + std::count(expected.begin(), e, '\n');
  std::cerr << label << " differs at byte " << offset << " (line " << line << "; expected "
            << expected.size() << " bytes, got " << actual.size() << ")\n"
            << "  expected: " << context(expected, offset) << "\n"
            << "  actual:   " << context(actual, offset) << "\n";
  return false;
}

std::string_view kind_name(entry_kind k) {
  if (k == entry_kind::file) return "a file";
  return k == entry_kind::directory ? "a directory" : "neither a file nor a directory";
}

bool compare_trees(const tree& expected, const tree& actual) {
  bool same = true;
  for (const auto& [name, want] : expected) {
    const auto found = actual.find(name);
    if (found == actual.end()) {
      std::cerr << "missing: " << name << "\n";
      same = false;
    } else if (found->second.kind != want.kind) {
      std::cerr << name << ": expected " << kind_name(want.kind) << ", found "
                << kind_name(found->second.kind) << "\n";
      same = false;
    } else if (want.kind == entry_kind::file &&
               !compare_bytes("file " + name, want.bytes, found->second.bytes)) {
      same = false;
    }
  }
  for (const auto& [name, got] : actual) {
    if (!expected.contains(name)) {
      std::cerr << "unexpected: " << name << " (" << kind_name(got.kind) << ")\n";
      same = false;
    }
  }
  return same;
}

bool check_status(const test_support::process_result& result, int expected) {
  if (result.signal != 0) {
    const int sig = result.signal;
    std::cerr << "status: binary was killed by signal " << sig << " (" << strsignal(sig)
              << "), expected exit status " << expected << "\n";
    return false;
  }
  const int actual = result.exit_code;
  if (actual == expected) return true;
  std::cerr << "status: expected exit status " << expected << ", got " << actual << "\n";
  return false;
}

void require_file(const fs::path& case_dir, const std::string& name) {
  if (!fs::is_regular_file(case_dir / name)) {
    throw setup_error("bad case layout: " + (case_dir / name).string() + " is not a file");
  }
}

// Adds `more` to `files`; a name both hold is a mistake in the case, since only one of
// them could be meant.
void merge(tree& files, const tree& more, const fs::path& root, std::string_view both) {
  for (const auto& [name, entry] : more) {
    if (!files.emplace(name, entry).second)
      throw setup_error((root / name).string() + " is " + std::string(both));
  }
}

// What one run of the binary is given and must give back.
struct run_plan {
  std::string name;  // names the run directory and the reports
  std::vector<std::string> args;
  std::optional<std::uint64_t> fsize_limit;
  std::vector<std::pair<std::string, std::string>> environment;
  tree input;
  std::string expected_out;
  int expected_status = 0;
  std::optional<std::string> expected_err;
  tree expected_files;
};

// The input of `dir`: its input/ tree and the files its generate script builds, which
// also adds to the expected files.
void read_input(const fs::path& dir, run_plan& plan) {
  generated_files generated;
  if (fs::exists(dir / "generate")) generated = run_generate_script(read_file(dir / "generate"));
  plan.input = test_support::read_tree(dir / "input");
  require_plain(plan.input, dir / "input");
  merge(plan.input, generated.input, dir / "input", "both stored and generated");
  merge(plan.expected_files, generated.expected, dir / "expected/files",
        "both stored and generated");
}

// The arguments, limits, environment and expected results of `dir`; with `judged`
// false only what the run needs.
void read_run(const fs::path& dir, bool judged, run_plan& plan) {
  require_file(dir, "args");
  plan.args = read_args(dir / "args");
  if (fs::exists(dir / "fsize_limit")) plan.fsize_limit = parse_decimal(dir / "fsize_limit");
  if (fs::exists(dir / "environment")) plan.environment = read_environment(dir / "environment");
  if (!judged) return;
  const fs::path expected_dir = dir / "expected";
  require_file(dir, "expected/stdout");
  require_file(dir, "expected/status");
  plan.expected_out = read_file(expected_dir / "stdout");
  const auto status = parse_decimal(expected_dir / "status");
  if (status > 255) throw setup_error("expected/status must be 0 to 255");
  plan.expected_status = static_cast<int>(status);
  // Standard error is compared only where a case says what it must hold;
  // behind a wrapper another system may word a reason its own way.
  const fs::path wrapped_err = expected_dir / "stderr_under_a_wrapper";
  if (test_support::tool_is_wrapped() && fs::exists(wrapped_err))
    plan.expected_err = read_file(wrapped_err);
  else if (fs::exists(expected_dir / "stderr"))
    plan.expected_err = read_file(expected_dir / "stderr");
  const tree stored = test_support::read_tree(expected_dir / "files");
  require_plain(stored, expected_dir / "files");
  merge(plan.expected_files, stored, expected_dir / "files", "both stored and generated");
}

run_plan read_case(const fs::path& case_dir, bool judged) {
  run_plan plan;
  plan.name = case_dir.filename().string();
  read_run(case_dir, judged, plan);
  read_input(case_dir, plan);
  return plan;
}

// `text` with every line {NAME} replaced by the bytes of the file NAME in `dir`.
std::string filled_in(std::string_view text, const fs::path& dir) {
  std::string out;
  while (!text.empty()) {
    const std::size_t feed = text.find('\n');
    const std::size_t end = feed == std::string_view::npos ? text.size() : feed + 1;
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end);
    if (line.size() > 3 && line.starts_with('{') && line.ends_with("}\n")) {
      const fs::path file = dir / std::string(line.substr(1, line.size() - 3));
      require_file(file.parent_path(), file.filename().string());
      out += read_file(file);
    } else {
      out += line;
    }
  }
  return out;
}

struct table_run {
  std::string log;
  std::string set;
};

std::vector<table_run> read_table(const fs::path& case_dir) {
  std::vector<table_run> runs;
  for (const std::string& line : read_args(case_dir / "table")) {
    if (line.empty() || line.front() == '#') continue;
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start < line.size()) {
      std::size_t end = line.find(' ', start);
      if (end == std::string::npos) end = line.size();
      if (end > start) words.push_back(line.substr(start, end - start));
      start = end + 1;
    }
    if (words.size() < 2) throw setup_error("table: a log without a set: " + line);
    // Test names join them with dots, and they name directories of the case.
    for (const std::string& word : words)
      if (!std::all_of(word.begin(), word.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
          }))
        throw setup_error("table: a name of letters, digits and _ only: " + word);
    for (std::size_t i = 1; i < words.size(); ++i) runs.push_back({words[0], words[i]});
  }
  if (runs.empty()) throw setup_error("table: no runs");
  return runs;
}

// A run of a table case: the set's run on the log.
run_plan read_table_run(const fs::path& case_dir, const table_run& run, bool judged) {
  const fs::path log_dir = case_dir / "logs" / run.log;
  const fs::path set_dir = case_dir / run.set;
  for (const fs::path& dir : {log_dir, set_dir})
    if (!fs::is_directory(dir))
      throw setup_error("bad case layout: " + dir.string() + " is not a directory");
  if (fs::exists(set_dir / "input"))
    throw setup_error("bad case layout: " + set_dir.string() + " holds input/, which a log gives");
  run_plan plan;
  plan.name = case_dir.filename().string() + "." + run.log + "." + run.set;
  read_run(set_dir, judged, plan);
  read_input(log_dir, plan);
  if (!judged) return plan;
  merge(plan.expected_files, plan.input, set_dir / "expected/files",
        "expected as a sheet and back as the log");
  plan.expected_out = filled_in(plan.expected_out, log_dir);
  if (plan.expected_err) plan.expected_err = filled_in(*plan.expected_err, log_dir);
  return plan;
}

test_support::process_result run_binary(const fs::path& binary, const run_plan& plan,
                                        const fs::path& run_dir) {
  test_support::write_tree(plan.input, run_dir);
  test_support::process_request request;
  request.command = test_support::tool_command(binary.string(), plan.args);
  request.dir = run_dir;
  request.file_size_limit = plan.fsize_limit;
  request.environment = plan.environment;
  return test_support::run_process(request);
}

int judge(const fs::path& binary, const run_plan& plan, const fs::path& work_root) {
  test_support::temp_dir run_dir(work_root, plan.name);
  // Nothing has been judged if this throws, so the directory goes with the exception.
  const test_support::process_result result = run_binary(binary, plan, run_dir.path());
  // Passed on, so that sanitizer reports and the like reach the test log.
  std::cerr << result.err;
  const tree actual = test_support::read_tree(run_dir.path());

  bool passed = compare_bytes("stdout", plan.expected_out, result.out);
  if (plan.expected_err) passed = compare_bytes("stderr", *plan.expected_err, result.err) && passed;
  passed = check_status(result, plan.expected_status) && passed;
  passed = compare_trees(plan.expected_files, actual) && passed;
  if (passed) return exit_pass;
  run_dir.keep();
  std::cerr << "case " << plan.name << " FAILED; run directory kept: " << run_dir.path().string()
            << "\n";
  return exit_mismatch;
}

// One line of output per line of `bytes`, escaped, each ending as the bytes do.
void print_escaped(std::string_view bytes) {
  while (!bytes.empty()) {
    const std::size_t feed = bytes.find('\n');
    const std::size_t end = feed == std::string_view::npos ? bytes.size() : feed + 1;
    std::cout << escaped(bytes.substr(0, end)) << "\n";
    bytes.remove_prefix(end);
  }
}

int show(const fs::path& binary, const run_plan& plan, const fs::path& work_root) {
  test_support::temp_dir run_dir(work_root, plan.name);
  const test_support::process_result result = run_binary(binary, plan, run_dir.path());
  std::cout << "=== " << plan.name << "\n";
  if (result.signal != 0)
    std::cout << "== killed by signal " << result.signal << "\n";
  else
    std::cout << "== status " << result.exit_code << "\n";
  std::cout << "== stdout, " << result.out.size() << " bytes\n";
  print_escaped(result.out);
  std::cout << "== stderr, " << result.err.size() << " bytes\n";
  print_escaped(result.err);
  for (const auto& [name, entry] : test_support::read_tree(run_dir.path())) {
    if (entry.kind != entry_kind::file) {
      std::cout << "== " << name << ": " << kind_name(entry.kind) << "\n";
      continue;
    }
    std::cout << "== file " << name << ", " << entry.bytes.size() << " bytes\n";
    print_escaped(entry.bytes);
  }
  return exit_pass;
}

int run_case(bool showing, const fs::path& binary, const fs::path& case_dir,
             const fs::path& work_root, const std::optional<table_run>& only) {
  if (!fs::is_directory(case_dir)) throw setup_error(case_dir.string() + " is not a directory");
  if (!fs::is_regular_file(binary)) throw setup_error(binary.string() + " is not a file");
  // A case that only a binary of this host can meet, such as a name that a
  // wrapper's platform cannot pass on unchanged.
  if (test_support::tool_is_wrapped() && fs::exists(case_dir / "not_under_a_wrapper")) {
    std::cerr << "skipped behind a wrapper: " << read_file(case_dir / "not_under_a_wrapper");
    return exit_skipped;
  }
  const auto run = showing ? show : judge;
  if (!fs::exists(case_dir / "table")) {
    if (only) throw setup_error(case_dir.string() + " is no table case, so it has no runs to name");
    return run(binary, read_case(case_dir, !showing), work_root);
  }
  std::vector<table_run> runs = read_table(case_dir);
  if (only) {
    const auto named = [&](const table_run& r) { return r.log == only->log && r.set == only->set; };
    if (std::find_if(runs.begin(), runs.end(), named) == runs.end())
      throw setup_error("table: no run of set " + only->set + " on log " + only->log);
    runs = {*only};
  }
  // Every run is read before any starts, so a broken case gives no verdict at all.
  std::vector<run_plan> plans;
  for (const table_run& r : runs) plans.push_back(read_table_run(case_dir, r, !showing));
  int status = exit_pass;
  for (const run_plan& plan : plans) status = std::max(status, run(binary, plan, work_root));
  return status;
}

fs::path absolute_dir(const std::string& name) {
  fs::path path = fs::absolute(name).lexically_normal();
  if (path.filename().empty()) path = path.parent_path();
  return path;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  const bool showing = !args.empty() && args.front() == "--show";
  if (showing) args.erase(args.begin());
  if (args.size() != 3 && args.size() != 5) {
    std::cerr << "usage: e2e_driver [--show] <binary> <case-dir> <work-root> [<log> <set>]\n"
              << "  TARVIK_TEST_WRAPPER=\"WORDS\" runs the binary behind those words\n";
    return exit_setup;
  }
  std::optional<table_run> only;
  if (args.size() == 5) only = table_run{args[3], args[4]};
  try {
    return run_case(showing, absolute_dir(args[0]), absolute_dir(args[1]), absolute_dir(args[2]),
                    only);
  } catch (const std::exception& error) {
    std::cerr << "e2e_driver: " << error.what() << "\n";
    return exit_setup;
  }
}
