// Stands in for tarvik.exe when the Wine launcher is checked: writes the bytes it is
// given to standard output, the arguments it got to a file in its working directory, and
// exits with the status it is given.
//
//   wrapper_probe STATUS HEX [ARGS...]
//
// HEX holds the bytes, two hex digits each; ARGS go to probe-args.txt, one a line.
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  if (argc < 3) return 125;
  // Binary mode, so a lone LF is not widened to CR LF on the way out.
  if (_setmode(_fileno(stdout), _O_BINARY) == -1) return 126;
  const std::string hex = argv[2];
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    std::fputc(static_cast<int>(std::strtol(hex.substr(i, 2).c_str(), nullptr, 16)), stdout);
  std::FILE* args = std::fopen("probe-args.txt", "wb");
  if (args == nullptr) return 126;
  for (int i = 3; i < argc; ++i) std::fprintf(args, "%s\n", argv[i]);
  if (std::fclose(args) != 0 || std::fflush(stdout) != 0) return 126;
  return std::atoi(argv[1]);
}
