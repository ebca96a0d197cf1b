// Stand-in binary for the driver's self-test: it produces the kinds of bytes the real tool
// does (CR LF files, ESC and BEL on stdout, a chosen exit status) without any of its logic.
//
//   fake_tool BASE STATUS [EXTRA...]
//
// Reads BASE.TXT, writes its lines with CR LF to BASE.19D, tries to write 100 bytes to
// BASE.BIG (so a file size limit shows), echoes each EXTRA as [EXTRA] and makes an empty
// directory NAME for an EXTRA +NAME, then exits with STATUS, or is killed by SIGTERM when
// STATUS is "kill". Like a log's kind and warnings, a line of BASE.TXT that starts with #
// is said with CR LF after BASE, one that starts with ! goes to stderr as it is read, and
// neither is written to BASE.19D; stderr ends with "fake_tool: N lines copied".
//
//   fake_tool --wrap PROGRAM [ARGS...]
//
// Stands in for a wrapper such as an emulator: says [wrapped], then runs PROGRAM.

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace {

// Unbuffered, so what reached stdout is known even when the process dies by a signal.
void put(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = write(fd, text.data(), text.size());
    if (n <= 0) std::_Exit(3);
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

void say(std::string_view text) { put(STDOUT_FILENO, text); }

// Reports how far the write got, the way the real tool must cope with a full disk.
std::string_view write_big(const std::string& name) {
  const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return "open failed";
  const std::string bytes(100, 'x');
  std::size_t done = 0;
  std::string_view outcome = "ok";
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      outcome = errno == EFBIG ? "EFBIG" : "other error";
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  close(fd);
  return outcome;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::string_view(argv[1]) == "--wrap") {
    say("[wrapped]\r\n");
    execv(argv[2], argv + 2);
    say("exec failed\r\n");
    return 126;
  }
  if (argc < 3) {
    say("fake_tool: no arguments\r\n");
    return 1;
  }
  const std::string base = argv[1];
  const std::string_view status = argv[2];

  std::ifstream in(base + ".TXT", std::ios::binary);
  if (!in) {
    say("\x1b[31mno " + base + ".TXT\x1b[0m\a\r\n");
    return 1;
  }
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::string dos;
  std::string kinds;
  int copied = 0;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    const bool ended = end != std::string::npos;
    if (!ended) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    if (line.starts_with('#')) {
      kinds += line + "\r\n";
    } else if (line.starts_with('!')) {
      put(STDERR_FILENO, line + "\n");
    } else {
      dos += line + (ended ? "\r\n" : "");
      ++copied;
    }
  }
  std::ofstream(base + ".19D", std::ios::binary) << dos;

  say("\x1b[1m" + base + "\x1b[0m\r\n" + kinds);
  for (int i = 3; i < argc; ++i) {
    std::string echo = "[";
    echo.append(argv[i]).append("]\r\n");
    say(echo);
    if (argv[i][0] == '+' && mkdir(argv[i] + 1, 0755) != 0) say("mkdir failed\r\n");
  }
  say("big: " + std::string(write_big(base + ".BIG")) + "\r\n\a");
  put(STDERR_FILENO, "fake_tool: " + std::to_string(copied) + " lines copied\n");

  if (status == "kill") raise(SIGTERM);
  return std::atoi(argv[2]);
}
