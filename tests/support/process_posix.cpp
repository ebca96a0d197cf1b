/*
 * Runs one program as a child process and gathers its output and how it ended. The parent prepares
 * arguments, environment and pipes, forks, and learns over a third pipe whether the child got as
 * far as exec. It then collects stdout and stderr until both close, and only after that reaps the
 * child. A setup step that failed becomes an exception, while the program's own exit status or
 * signal goes into the result.
 */
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string_view>

#include "support/process.h"

extern char** environ;

namespace test_support {

namespace {

[[noreturn]] void throw_errno(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

// After fork only async-signal-safe calls: the child reports which step failed
// and errno through a pipe that a successful exec closes.
[[noreturn]] void child_fail(int report_fd, int step) {
  // errno is saved before write can change it. The step is an index into child_steps, which the
  // parent uses to word its exception.
  const int report[2] = {step, errno};
  [[maybe_unused]] const auto written = write(report_fd, report, sizeof report);
  // _exit runs no exit handlers and flushes no stdio buffers, both of which the child has copied
  // from the parent.
  _exit(127);
}

// The order must match the step numbers run_process passes in the child: 0 for the redirections up
// to 4 for exec.
constexpr const char* child_steps[] = {"redirect stdin/stdout/stderr", "chdir",
                                       "set the file size limit", "set the address space limit",
                                       "exec"};

// Tries each PATH directory in order and returns the first executable match. With "/opt/bin::/bin"
// and "ls" it tries "/opt/bin/ls", "./ls" and "/bin/ls", since an empty element means the current
// directory.
std::string find_on_path(const std::string& program) {
  if (program.find('/') != std::string::npos) return program;
  const char* path = std::getenv("PATH");
  std::string_view dirs = path != nullptr ? path : "/usr/bin:/bin";
  while (true) {
    const std::size_t colon = dirs.find(':');
    std::string candidate(dirs.substr(0, colon));
    candidate.append(candidate.empty() ? "./" : "/").append(program);
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    if (colon == std::string_view::npos) break;
    dirs.remove_prefix(colon + 1);
  }
  return program;  // exec then fails and says so
}

std::vector<std::string> environment_with(
    std::vector<std::pair<std::string, std::string>> additions) {
  // The tool's report is compared with its colours, as a terminal would show
  // it, unless a test sets CLICOLOR_FORCE itself.
  if (std::none_of(additions.begin(), additions.end(),
                   [](const auto& a) { return a.first == "CLICOLOR_FORCE"; }))
    additions.emplace_back("CLICOLOR_FORCE", "1");
  std::vector<std::string> result;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view text(*entry);
    bool replaced = false;
    // The '=' must follow the name directly, so an addition named PATH replaces "PATH=/bin" but
    // leaves "PATHEXT=x" alone.
    for (const auto& [name, value] : additions)
      replaced = replaced || (text.starts_with(name) && text.substr(name.size()).starts_with('='));
    if (!replaced) result.emplace_back(text);
  }
  for (const auto& [name, value] : additions) result.push_back(name + "=" + value);
  return result;
}

// Builds the null-terminated array execve expects. The pointers lead into `texts`, which must
// outlive the result and stay unchanged.
std::vector<char*> pointers_to(std::vector<std::string>& texts) {
  std::vector<char*> result;
  for (std::string& text : texts) result.push_back(text.data());
  result.push_back(nullptr);
  return result;
}

// Runs in the child, so the parent keeps its own limits. Soft and hard limit get the same value;
// without a value the inherited limit stays.
void limit(int resource, std::optional<std::uint64_t> bytes, int report_fd, int step) {
  if (!bytes) return;
  const rlimit value{static_cast<rlim_t>(*bytes), static_cast<rlim_t>(*bytes)};
  if (setrlimit(resource, &value) != 0) child_fail(report_fd, step);
}

// Reads both pipes to their end together, so neither can fill up and stall the
// child; kills the child, not yet waited for, at `kill_at` when there is one.
void drain(int out_fd, int err_fd, process_result& result, pid_t pid,
           std::optional<std::chrono::steady_clock::time_point> kill_at) {
  pollfd fds[2] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  int open_count = 2;
  char buffer[65536];
  while (open_count > 0) {
    int wait_ms = -1;
    if (kill_at) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          *kill_at - std::chrono::steady_clock::now());
      if (left.count() <= 0) {
        kill(pid, SIGKILL);
        // The kill is sent once. From here on poll waits without a timeout for what is left in the
        // pipes.
        kill_at.reset();
      } else {
        wait_ms = static_cast<int>(left.count());
      }
    }
    const int ready = poll(fds, 2, wait_ms);
    if (ready < 0) {
      if (errno == EINTR) continue;
      throw_errno("poll");
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        // End of file or a real error closes this pipe. poll skips entries with a negative
        // descriptor, so the other pipe can go on alone.
        close(fds[i].fd);
        fds[i].fd = -1;
        --open_count;
      }
    }
  }
}

}  // namespace

process_result run_process(const process_request& request) {
  if (request.command.empty()) throw std::runtime_error("run_process: no program given");
  // Everything the child needs is built before the fork.
  const std::string program = find_on_path(request.command.front());
  std::vector<std::string> words = request.command;
  std::vector<char*> argv = pointers_to(words);
  std::vector<std::string> environment = environment_with(request.environment);
  std::vector<char*> envp = pointers_to(environment);
  const std::string dir = request.dir.string();

  int out_pipe[2];
  int err_pipe[2];
  int report_pipe[2];
  if (pipe2(out_pipe, O_CLOEXEC) != 0 || pipe2(err_pipe, O_CLOEXEC) != 0 ||
      pipe2(report_pipe, O_CLOEXEC) != 0)
    throw_errno("pipe2");
  // The program must not depend on whatever stdin the test runner happens to have.
  const int null_fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (null_fd < 0) throw_errno("open /dev/null");

  const auto started = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid < 0) throw_errno("fork");
  if (pid == 0) {
    // The copies dup2 makes do not carry O_CLOEXEC, so they stay open across exec while the
    // original descriptors close.
    if (dup2(null_fd, STDIN_FILENO) < 0 || dup2(out_pipe[1], STDOUT_FILENO) < 0 ||
        dup2(err_pipe[1], STDERR_FILENO) < 0)
      child_fail(report_pipe[1], 0);
    if (chdir(dir.c_str()) != 0) child_fail(report_pipe[1], 1);
    limit(RLIMIT_FSIZE, request.file_size_limit, report_pipe[1], 2);
    limit(RLIMIT_AS, request.address_space_limit, report_pipe[1], 3);
    // An ignored signal stays ignored across exec, so the program starts with SIGXFSZ already
    // ignored.
    if (request.file_size_limit && !request.default_file_size_signal) signal(SIGXFSZ, SIG_IGN);
    if (request.default_file_size_signal) signal(SIGXFSZ, SIG_DFL);
    execve(program.c_str(), argv.data(), envp.data());
    child_fail(report_pipe[1], 4);
  }
  // The parent must give up its write ends, or the reads below would never see end of file.
  close(out_pipe[1]);
  close(err_pipe[1]);
  close(report_pipe[1]);
  close(null_fd);

  int report[2];
  ssize_t got;
  // Blocks until the child either reports a failure or reaches exec. A successful exec gives end
  // of file, so `got` is 0.
  while ((got = read(report_pipe[0], report, sizeof report)) < 0 && errno == EINTR) {
  }
  close(report_pipe[0]);

  process_result result;
  std::optional<std::chrono::steady_clock::time_point> kill_at;
  // Counted from just before the fork, so the time spent on setup and exec is part of the delay.
  if (request.kill_after) kill_at = started + *request.kill_after;
  drain(out_pipe[0], err_pipe[0], result, pid, kill_at);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) throw_errno("waitpid");
  // Checked only after waitpid, so a child that failed in setup is reaped before the exception
  // leaves.
  if (got == static_cast<ssize_t>(sizeof report))
    throw std::runtime_error(std::string("cannot ") + child_steps[report[0]] + " for " + program +
                             ": " + std::strerror(report[1]));
  // A program that exits with 3 gives exit_code 3 and signal 0; one killed by SIGKILL keeps
  // exit_code -1 and gets signal 9.
  if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  return result;
}

}  // namespace test_support
