// A throwaway directory per run and the real binary run inside it.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// Removed with everything in it on destruction, unless kept so that a failed
// case can be looked at afterwards.
class temp_dir {
 public:
  temp_dir();
  ~temp_dir();
  temp_dir(const temp_dir&) = delete;
  temp_dir& operator=(const temp_dir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  void keep() { keep_ = true; }

 private:
  std::filesystem::path path_;
  bool keep_ = false;
};

struct run_result {
  std::string out;     // everything written to stdout
  int exit_code = -1;  // -1 when the program did not exit on its own
  int signal = 0;      // the signal that ended it, or 0
};

// Runs `program` with `args` in `dir`, stdin from /dev/null, stderr inherited so
// that sanitizer reports reach the test log. Throws std::runtime_error when the
// program cannot be started at all.
run_result run_program(const std::string& program, const std::vector<std::string>& args,
                       const std::filesystem::path& dir);

void write_file(const std::filesystem::path& path, std::string_view bytes);
std::string read_file(const std::filesystem::path& path);

// Every entry under `root` by relative generic path; directories end in '/' and
// map to "", files map to their bytes.
std::map<std::string, std::string> snapshot(const std::filesystem::path& root);
