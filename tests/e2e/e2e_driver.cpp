// Runs one end-to-end case against a binary and compares stdout, exit status and the
// resulting directory tree byte for byte.
//
//   e2e_driver [--record] <binary> <case-dir> <work-root>
//
// Exit status: 0 the case passed (or was recorded), 1 the binary's result differs,
// 2 the case or the environment is broken, so no verdict about the binary is possible.

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int exit_pass = 0;
constexpr int exit_mismatch = 1;
constexpr int exit_setup = 2;

// Kept apart from mismatches so a broken case never reads as a fault of the binary.
struct setup_error : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::string read_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw setup_error("cannot read " + path.string());
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) throw setup_error("error while reading " + path.string());
  return bytes;
}

void write_bytes(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out.flush()) throw setup_error("cannot write " + path.string());
}

std::string system_error_text(const std::string& what) {
  return what + ": " + std::strerror(errno);
}

// Strict on purpose: "3 " or "0x3" in a case file is a typo, not a number.
unsigned long long parse_decimal(const fs::path& path) {
  std::string text = read_bytes(path);
  if (!text.empty() && text.back() == '\n') text.pop_back();
  if (text.empty() || text.size() > 18 ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    throw setup_error(path.string() + " must hold one decimal number");
  }
  return std::stoull(text);
}

std::vector<std::string> read_args(const fs::path& path) {
  const std::string text = read_bytes(path);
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

enum class kind { file, directory, other };

struct node {
  kind type;
  std::string bytes;
};

// Keyed by generic relative path, so reports and ordering do not depend on the host.
using tree = std::map<std::string, node>;

tree snapshot(const fs::path& root) {
  tree result;
  if (!fs::exists(root)) return result;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string name = entry.path().lexically_relative(root).generic_string();
    const fs::file_status status = entry.symlink_status();
    if (fs::is_directory(status)) {
      result[name] = {kind::directory, {}};
    } else if (fs::is_regular_file(status)) {
      result[name] = {kind::file, read_bytes(entry.path())};
    } else {
      result[name] = {kind::other, {}};
    }
  }
  return result;
}

void require_plain(const tree& t, const fs::path& root) {
  for (const auto& [name, n] : t) {
    if (n.type == kind::other) {
      throw setup_error((root / name).string() + " is neither a regular file nor a directory");
    }
  }
}

// Rebuilt from the snapshot rather than with fs::copy so bytes are exactly what was compared.
void write_tree(const tree& t, const fs::path& root) {
  fs::create_directories(root);
  for (const auto& [name, n] : t) {
    if (n.type == kind::directory) {
      fs::create_directories(root / name);
    } else {
      fs::create_directories((root / name).parent_path());
      write_bytes(root / name, n.bytes);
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

std::string_view kind_name(kind k) {
  if (k == kind::file) return "a file";
  return k == kind::directory ? "a directory" : "neither a file nor a directory";
}

bool compare_trees(const tree& expected, const tree& actual) {
  bool same = true;
  for (const auto& [name, want] : expected) {
    const auto found = actual.find(name);
    if (found == actual.end()) {
      std::cerr << "missing: " << name << "\n";
      same = false;
    } else if (found->second.type != want.type) {
      std::cerr << name << ": expected " << kind_name(want.type) << ", found "
                << kind_name(found->second.type) << "\n";
      same = false;
    } else if (want.type == kind::file &&
               !compare_bytes("file " + name, want.bytes, found->second.bytes)) {
      same = false;
    }
  }
  for (const auto& [name, got] : actual) {
    if (!expected.contains(name)) {
      std::cerr << "unexpected: " << name << " (" << kind_name(got.type) << ")\n";
      same = false;
    }
  }
  return same;
}

struct run_result {
  std::string out;
  int wait_status = 0;
};

[[noreturn]] void child_fail(int report_fd, int step) {
  const int report[2] = {step, errno};
  [[maybe_unused]] const auto written = write(report_fd, report, sizeof report);
  _exit(127);
}

void set_cloexec(int fd) {
  if (fcntl(fd, F_SETFD, FD_CLOEXEC) != 0) throw setup_error(system_error_text("fcntl"));
}

run_result run_binary(const fs::path& binary, const std::vector<std::string>& args,
                      const fs::path& dir, std::optional<rlim_t> fsize_limit) {
  // Everything the child needs is prepared here: after fork only async-signal-safe calls.
  const std::string program = binary.string();
  const std::string dir_name = dir.string();
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  int out_pipe[2];
  int report_pipe[2];
  if (pipe(out_pipe) != 0 || pipe(report_pipe) != 0) throw setup_error(system_error_text("pipe"));
  for (const int fd : {out_pipe[0], out_pipe[1], report_pipe[0], report_pipe[1]}) set_cloexec(fd);
  // A case must not depend on whatever stdin the test runner happens to provide.
  const int null_fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (null_fd < 0) throw setup_error(system_error_text("open /dev/null"));

  const pid_t pid = fork();
  if (pid < 0) throw setup_error(system_error_text("fork"));
  if (pid == 0) {
    if (dup2(out_pipe[1], STDOUT_FILENO) < 0 || dup2(null_fd, STDIN_FILENO) < 0) {
      child_fail(report_pipe[1], 0);
    }
    if (chdir(dir_name.c_str()) != 0) child_fail(report_pipe[1], 1);
    if (fsize_limit) {
      const rlimit limit{*fsize_limit, *fsize_limit};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) child_fail(report_pipe[1], 2);
    }
    signal(SIGXFSZ, SIG_IGN);
    execv(program.c_str(), argv.data());
    child_fail(report_pipe[1], 3);
  }
  close(out_pipe[1]);
  close(report_pipe[1]);
  close(null_fd);

  // The report pipe closes on a successful exec, long before the binary can fill stdout.
  int report[2];
  ssize_t got;
  while ((got = read(report_pipe[0], report, sizeof report)) < 0 && errno == EINTR) {
  }
  close(report_pipe[0]);

  run_result result;
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(out_pipe[0], buffer, sizeof buffer);
    if (n > 0) {
      result.out.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      throw setup_error(system_error_text("read stdout"));
    }
  }
  close(out_pipe[0]);
  while (waitpid(pid, &result.wait_status, 0) < 0) {
    if (errno != EINTR) throw setup_error(system_error_text("waitpid"));
  }
  if (got == static_cast<ssize_t>(sizeof report)) {
    const char* steps[] = {"redirect stdin/stdout", "chdir", "setrlimit", "execv"};
    throw setup_error(std::string("child could not ") + steps[report[0]] + " " + program + ": " +
                      std::strerror(report[1]));
  }
  return result;
}

bool check_status(int wait_status, int expected) {
  if (WIFSIGNALED(wait_status)) {
    const int sig = WTERMSIG(wait_status);
    std::cerr << "status: binary was killed by signal " << sig << " (" << strsignal(sig)
              << "), expected exit status " << expected << "\n";
    return false;
  }
  const int actual = WEXITSTATUS(wait_status);
  if (actual == expected) return true;
  std::cerr << "status: expected exit status " << expected << ", got " << actual << "\n";
  return false;
}

fs::path make_run_dir(const fs::path& work_root, const fs::path& case_dir) {
  fs::create_directories(work_root);
  std::string pattern = (work_root / (case_dir.filename().string() + ".XXXXXX")).string();
  if (mkdtemp(pattern.data()) == nullptr) throw setup_error(system_error_text("mkdtemp"));
  return pattern;
}

// Git keeps no empty directory, so such a recorded directory would vanish on checkout.
void warn_empty_directories(const tree& t) {
  for (const auto& [name, n] : t) {
    if (n.type != kind::directory) continue;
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

int run_case(bool record, const fs::path& binary, const fs::path& case_dir,
             const fs::path& work_root) {
  if (!fs::is_directory(case_dir)) throw setup_error(case_dir.string() + " is not a directory");
  if (!fs::is_regular_file(binary)) throw setup_error(binary.string() + " is not a file");
  require_file(case_dir, "args");
  const fs::path expected_dir = case_dir / "expected";
  const auto args = read_args(case_dir / "args");
  std::optional<rlim_t> fsize_limit;
  if (fs::exists(case_dir / "fsize_limit")) fsize_limit = parse_decimal(case_dir / "fsize_limit");

  std::string expected_out;
  int expected_status = 0;
  tree expected_files;
  if (!record) {
    require_file(case_dir, "expected/stdout");
    require_file(case_dir, "expected/status");
    expected_out = read_bytes(expected_dir / "stdout");
    const auto status = parse_decimal(expected_dir / "status");
    if (status > 255) throw setup_error("expected/status must be 0 to 255");
    expected_status = static_cast<int>(status);
    expected_files = snapshot(expected_dir / "files");
    require_plain(expected_files, expected_dir / "files");
  }
  const tree input = snapshot(case_dir / "input");
  require_plain(input, case_dir / "input");

  const fs::path run_dir = make_run_dir(work_root, case_dir);
  run_result result;
  tree actual;
  try {
    write_tree(input, run_dir);
    result = run_binary(binary, args, run_dir, fsize_limit);
    actual = snapshot(run_dir);
  } catch (...) {
    // Nothing was judged, so there is nothing in it worth keeping.
    fs::remove_all(run_dir);
    throw;
  }

  if (record) {
    if (WIFSIGNALED(result.wait_status)) {
      std::cerr << "cannot record: binary was killed by signal " << WTERMSIG(result.wait_status)
                << "; run directory kept: " << run_dir.string() << "\n";
      return exit_mismatch;
    }
    require_plain(actual, run_dir);
    fs::remove_all(expected_dir);
    fs::create_directories(expected_dir);
    write_bytes(expected_dir / "stdout", result.out);
    write_bytes(expected_dir / "status", std::to_string(WEXITSTATUS(result.wait_status)) + "\n");
    if (!actual.empty()) write_tree(actual, expected_dir / "files");
    warn_empty_directories(actual);
    fs::remove_all(run_dir);
    std::cerr << "\n*** RECORDED " << expected_dir.string() << " FROM THE BINARY'S OWN OUTPUT.\n"
              << "*** REVIEW EVERY BYTE BY HAND BEFORE COMMITTING: a recorded case only proves\n"
              << "*** the binary still does what it did, not that it does the right thing.\n\n";
    return exit_pass;
  }

  bool passed = compare_bytes("stdout", expected_out, result.out);
  passed = check_status(result.wait_status, expected_status) && passed;
  passed = compare_trees(expected_files, actual) && passed;
  if (passed) {
    fs::remove_all(run_dir);
    return exit_pass;
  }
  std::cerr << "case " << case_dir.string() << " FAILED; run directory kept: " << run_dir.string()
            << "\n";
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
    std::cerr << "usage: e2e_driver [--record] <binary> <case-dir> <work-root>\n";
    return exit_setup;
  }
  try {
    return run_case(record, absolute_dir(args[0]), absolute_dir(args[1]), absolute_dir(args[2]));
  } catch (const std::exception& error) {
    std::cerr << "e2e_driver: " << error.what() << "\n";
    return exit_setup;
  }
}
