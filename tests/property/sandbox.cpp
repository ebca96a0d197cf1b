/*
 * Gives a test case a scratch directory, runs a program inside it and reads back what it printed
 * and left on disk. run_program forks, drains the child's stdout through a pipe up to end of file
 * and only then reaps the child, so the output is complete before the exit status is decoded.
 * Files are handled as raw bytes, so two snapshots can be compared directly.
 */
#include "sandbox.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

[[noreturn]] void throw_errno(std::string what) {
  what.append(": ").append(std::strerror(errno));
  throw std::runtime_error(what);
}

}  // namespace

temp_dir::temp_dir() {
  // mkdtemp overwrites the six X's in place, so the pattern must be a writable string, and path_
  // is taken from it only after the call.
  std::string pattern = (fs::temp_directory_path() / "tarvik-property-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw_errno("mkdtemp");
  path_ = pattern;
}

temp_dir::~temp_dir() {
  if (keep_) return;
  // The error_code overload reports a failed removal instead of throwing, since an exception
  // leaving a destructor would end the process.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

run_result run_program(const std::string& program, const std::vector<std::string>& args,
                       const fs::path& dir) {
  // Built before the fork: the child may only make async-signal-safe calls.
  const std::string dir_name = dir.string();
  // These pointers borrow from `program` and `args`, which must stay unchanged until the exec; the
  // const_cast only suits execv's signature.
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  int out[2];
  // Close-on-exec keeps the original descriptors out of the program; the copies dup2 makes do not
  // carry the flag.
  if (pipe2(out, O_CLOEXEC) != 0) throw_errno("pipe2");
  const int null_fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (null_fd < 0) throw_errno("open /dev/null");

  const pid_t pid = fork();
  if (pid < 0) throw_errno("fork");
  if (pid == 0) {
    if (dup2(out[1], STDOUT_FILENO) >= 0 && dup2(null_fd, STDIN_FILENO) >= 0 &&
        chdir(dir_name.c_str()) == 0)
      execv(program.c_str(), argv.data());
    // _exit skips the exit handlers and stdio buffers inherited from the parent, which would
    // otherwise run or be flushed twice. The parent checks for this 127.
    _exit(127);
  }
  // While the parent holds a write end, read would never report end of file.
  close(out[1]);
  close(null_fd);

  run_result result;
  char buffer[65536];
  for (;;) {
    // Reading comes before waitpid because a child that fills the pipe blocks until someone
    // empties it.
    const ssize_t n = read(out[0], buffer, sizeof buffer);
    if (n > 0) {
      result.out.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  close(out[0]);

  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) throw_errno("waitpid");
  if (WIFEXITED(status)) {
    result.exit_code = WEXITSTATUS(status);
    // An exec that failed is no verdict on the program.
    if (result.exit_code == 127 && result.out.empty())
      throw std::runtime_error(std::string("cannot run ").append(program));
  } else if (WIFSIGNALED(status)) {
    result.signal = WTERMSIG(status);
  }
  return result;
}

void write_file(const fs::path& path, std::string_view bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Flushing here brings a late write error to light, which the stream's destructor would swallow.
  if (!file.flush()) throw std::runtime_error(std::string("cannot write ").append(path.string()));
}

std::string read_file(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error(std::string("cannot read ").append(path.string()));
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::map<std::string, std::string> snapshot(const fs::path& root) {
  std::map<std::string, std::string> entries;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    // Under root /t, /t/a/b.txt becomes "a/b.txt" and the directory /t/a becomes "a/". The slash
    // tells an empty file from a directory, as both map to "".
    std::string name = entry.path().lexically_relative(root).generic_string();
    if (entry.is_directory())
      entries[name.append("/")] = "";
    else
      entries[name] = read_file(entry.path());
  }
  return entries;
}
