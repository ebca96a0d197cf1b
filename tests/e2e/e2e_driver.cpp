// Runs one end-to-end case against a binary and compares stdout, exit status and the
// resulting directory tree byte for byte.
//
//   e2e_driver [--record] <binary> <case-dir> <work-root>
//
// A case is data: args (one argument per line), input/ (copied into a fresh run
// directory), optionally fsize_limit (bytes a file may grow to), environment (NAME=VALUE
// lines, added to the run's environment) and a generate script
// for files too large to store (case_generator.h), and expected/stdout, expected/status
// and expected/files/ (everything the run directory must hold afterwards, nothing more);
// expected/stderr, where a case has one, is compared too.
// With TARVIK_TEST_WRAPPER set, the binary runs behind that command (such as "wine").
//
// Exit status: 0 the case passed (or was recorded), 1 the binary's result differs,
// 2 the case or the environment is broken, so no verdict about the binary is possible,
// 77 the case holds a not_under_a_wrapper file and the binary runs behind a wrapper.

#include <algorithm>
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

// Git keeps no empty directory, so such a recorded directory would vanish on checkout.
void warn_empty_directories(const tree& t) {
  for (const auto& [name, n] : t) {
    if (n.kind != entry_kind::directory) continue;
    const auto next = t.upper_bound(name);
    if (next == t.end() || !next->first.starts_with(name + "/")) {
      std::cerr << "WARNING: " << name << " is an empty directory; git will drop it and the case "
                << "will then fail\n";
    }
  }
}

void require_file(const fs::path& case_dir, const std::string& name) {
  if (!fs::is_regular_file(case_dir / name)) {
    throw setup_error("bad case layout: " + (case_dir / name).string() + " is not a file");
  }
}

// Adds the generated files to the stored ones; a file both stored and generated is a
// mistake in the case, since only one of them could be meant.
void merge_generated(tree& stored, const tree& generated, const fs::path& root) {
  for (const auto& [name, entry] : generated) {
    if (!stored.emplace(name, entry).second)
      throw setup_error((root / name).string() + " is both stored and generated");
  }
}

int run_case(bool record, const fs::path& binary, const fs::path& case_dir,
             const fs::path& work_root) {
  if (!fs::is_directory(case_dir)) throw setup_error(case_dir.string() + " is not a directory");
  if (!fs::is_regular_file(binary)) throw setup_error(binary.string() + " is not a file");
  require_file(case_dir, "args");
  const fs::path expected_dir = case_dir / "expected";
  const auto args = read_args(case_dir / "args");
  std::optional<std::uint64_t> fsize_limit;
  if (fs::exists(case_dir / "fsize_limit")) fsize_limit = parse_decimal(case_dir / "fsize_limit");
  // A case that only a binary of this host can meet, such as a name that a
  // wrapper's platform cannot pass on unchanged.
  if (!record && test_support::tool_is_wrapped() && fs::exists(case_dir / "not_under_a_wrapper")) {
    std::cerr << "skipped behind a wrapper: " << read_file(case_dir / "not_under_a_wrapper");
    return exit_skipped;
  }
  generated_files generated;
  if (fs::exists(case_dir / "generate")) {
    // Its expectations are worked out by the script; recording would replace them.
    if (record) throw setup_error("a case with a generate script is not recorded");
    generated = run_generate_script(read_file(case_dir / "generate"));
  }

  std::string expected_out;
  int expected_status = 0;
  tree expected_files;
  if (!record) {
    require_file(case_dir, "expected/stdout");
    require_file(case_dir, "expected/status");
    expected_out = read_file(expected_dir / "stdout");
    const auto status = parse_decimal(expected_dir / "status");
    if (status > 255) throw setup_error("expected/status must be 0 to 255");
    expected_status = static_cast<int>(status);
    expected_files = test_support::read_tree(expected_dir / "files");
    require_plain(expected_files, expected_dir / "files");
    merge_generated(expected_files, generated.expected, expected_dir / "files");
  }
  tree input = test_support::read_tree(case_dir / "input");
  require_plain(input, case_dir / "input");
  merge_generated(input, generated.input, case_dir / "input");

  test_support::temp_dir run_dir(work_root, case_dir.filename().string());
  // Nothing has been judged if this throws, so the directory goes with the exception.
  test_support::write_tree(input, run_dir.path());
  test_support::process_request request;
  request.command = test_support::tool_command(binary.string(), args);
  request.dir = run_dir.path();
  request.file_size_limit = fsize_limit;
  if (fs::exists(case_dir / "environment"))
    request.environment = read_environment(case_dir / "environment");
  const test_support::process_result result = test_support::run_process(request);
  // Passed on, so that sanitizer reports and the like reach the test log.
  std::cerr << result.err;
  const tree actual = test_support::read_tree(run_dir.path());

  if (record) {
    if (result.signal != 0) {
      run_dir.keep();
      std::cerr << "cannot record: binary was killed by signal " << result.signal
                << "; run directory kept: " << run_dir.path().string() << "\n";
      return exit_mismatch;
    }
    require_plain(actual, run_dir.path());
    fs::remove_all(expected_dir);
    fs::create_directories(expected_dir);
    test_support::write_file(expected_dir / "stdout", result.out);
    test_support::write_file(expected_dir / "status", std::to_string(result.exit_code) + "\n");
    if (!actual.empty()) test_support::write_tree(actual, expected_dir / "files");
    warn_empty_directories(actual);
    std::cerr << "\n*** RECORDED " << expected_dir.string() << " FROM THE BINARY'S OWN OUTPUT.\n"
              << "*** REVIEW EVERY BYTE BY HAND BEFORE COMMITTING: a recorded case only proves\n"
              << "*** the binary still does what it did, not that it does the right thing.\n\n";
    return exit_pass;
  }

  bool passed = compare_bytes("stdout", expected_out, result.out);
  // Standard error is compared only where a case says what it must hold.
  if (fs::exists(expected_dir / "stderr"))
    passed = compare_bytes("stderr", read_file(expected_dir / "stderr"), result.err) && passed;
  passed = check_status(result, expected_status) && passed;
  passed = compare_trees(expected_files, actual) && passed;
  if (passed) return exit_pass;
  run_dir.keep();
  std::cerr << "case " << case_dir.string()
            << " FAILED; run directory kept: " << run_dir.path().string() << "\n";
  return exit_mismatch;
}

fs::path absolute_dir(const std::string& name) {
  fs::path path = fs::absolute(name).lexically_normal();
  if (path.filename().empty()) path = path.parent_path();
  return path;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  const bool record = !args.empty() && args.front() == "--record";
  if (record) args.erase(args.begin());
  if (args.size() != 3) {
    std::cerr << "usage: e2e_driver [--record] <binary> <case-dir> <work-root>\n"
              << "  TARVIK_TEST_WRAPPER=\"WORDS\" runs the binary behind those words\n";
    return exit_setup;
  }
  try {
    return run_case(record, absolute_dir(args[0]), absolute_dir(args[1]), absolute_dir(args[2]));
  } catch (const std::exception& error) {
    std::cerr << "e2e_driver: " << error.what() << "\n";
    return exit_setup;
  }
}
