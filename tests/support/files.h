// Scratch directories and files as raw bytes, for every kind of test. Only the
// standard library: this part builds wherever the tests do, Windows included.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace test_support {

// A fresh directory, removed with everything in it on destruction unless kept,
// so that the files of a failed test can be looked at afterwards.
class temp_dir {
 public:
  // Under the system's temporary directory.
  explicit temp_dir(std::string_view prefix = "tarvik-test");
  // Under `parent`, which is created when missing.
  temp_dir(const std::filesystem::path& parent, std::string_view prefix);
  ~temp_dir();
  temp_dir(const temp_dir&) = delete;
  temp_dir& operator=(const temp_dir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  void keep() { keep_ = true; }

 private:
  std::filesystem::path path_;
  bool keep_ = false;
};

// Makes `dir` the working directory until destruction, for code under test that
// opens files by relative names.
class working_dir {
 public:
  explicit working_dir(const std::filesystem::path& dir);
  ~working_dir();
  working_dir(const working_dir&) = delete;
  working_dir& operator=(const working_dir&) = delete;

 private:
  std::filesystem::path previous_;
};

// Both throw std::runtime_error naming the file when it cannot be read or written.
std::string read_file(const std::filesystem::path& path);
void write_file(const std::filesystem::path& path, std::string_view bytes);

enum class entry_kind { file, directory, other };

struct tree_entry {
  entry_kind kind = entry_kind::file;
  std::string bytes;  // a file's content; empty for the other kinds
  bool operator==(const tree_entry&) const = default;
};

// Every entry under a root by generic relative path ("sub/A.TXT"), so ordering and
// reports do not depend on the host. Symbolic links are not followed: they are `other`.
using tree = std::map<std::string, tree_entry>;

// The tree under `root`; an empty tree when `root` does not exist.
tree read_tree(const std::filesystem::path& root);
// Creates `root` and the files and directories of `t` in it; `other` entries are refused.
void write_tree(const tree& t, const std::filesystem::path& root);

}  // namespace test_support
