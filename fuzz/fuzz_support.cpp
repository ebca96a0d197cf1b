/*
 * Keeps two directory descriptors for the life of the process, the starting directory and a
 * temporary one, and switches between them with fchdir, so a relative name resolves in whichever
 * was entered last. The first enter_scratch_dir opens both, and leave_scratch_dir relies on that
 * having happened. A broken property, a failed switch or a failed write aborts the process, while
 * read_bytes leaves a failure to its caller. The text helpers at the end depend on nothing but the
 * bytes passed in.
 */
#include "fuzz_support.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

// Negative until make_scratch_dir has run; enter_scratch_dir tests g_scratch for this to make the
// directory once.
int g_home = -1;
int g_scratch = -1;
std::string g_scratch_path;

[[noreturn]] void setup_failed(const char* what) {
  std::perror(what);
  std::abort();
}

void remove_scratch_dir() {
  std::error_code ignored;
  std::filesystem::remove_all(g_scratch_path, ignored);
}

void make_scratch_dir() {
  // Opened before any fchdir, while "." is still the directory the process started in.
  g_home = open(".", O_RDONLY | O_DIRECTORY);
  if (g_home < 0) setup_failed("fuzz: open working directory");
  std::string pattern = (std::filesystem::temp_directory_path() / "tarvik-fuzz-XXXXXX").string();
  // mkdtemp overwrites the six X in place, so `pattern` holds the real path afterwards.
  if (mkdtemp(pattern.data()) == nullptr) setup_failed("fuzz: mkdtemp");
  g_scratch_path = pattern;
  g_scratch = open(g_scratch_path.c_str(), O_RDONLY | O_DIRECTORY);
  if (g_scratch < 0) setup_failed("fuzz: open scratch directory");
  // A crash skips this, so the files the input left stay there to look at.
  std::atexit(remove_scratch_dir);
}

}  // namespace

void require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "property violated: %s\n", what);
  std::abort();
}

void enter_scratch_dir() {
  if (g_scratch < 0) make_scratch_dir();
  if (fchdir(g_scratch) != 0) setup_failed("fuzz: enter scratch directory");
}

void leave_scratch_dir() {
  if (fchdir(g_home) != 0) setup_failed("fuzz: leave scratch directory");
}

void write_bytes(const std::string& name, std::string_view bytes) {
  std::FILE* file = std::fopen(name.c_str(), "wb");
  if (file == nullptr) setup_failed("fuzz: create input file");
  // The result is kept until after fclose, so the file is closed either way; fclose is tested
  // because buffered bytes may fail only when flushed.
  const bool stored = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  if (std::fclose(file) != 0 || !stored) setup_failed("fuzz: write input file");
}

bool read_bytes(const std::string& name, std::string& bytes) {
  std::FILE* file = std::fopen(name.c_str(), "rb");
  if (file == nullptr) return false;
  // Cleared only after the open succeeded: a missing file leaves the caller's string as it was, a
  // read error leaves the part read so far.
  bytes.clear();
  char block[65536];
  std::size_t got;
  while ((got = std::fread(block, 1, sizeof block, file)) > 0) bytes.append(block, got);
  const bool complete = std::ferror(file) == 0;
  std::fclose(file);
  return complete;
}

std::vector<std::string> directory_entries(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    names.push_back(entry.path().filename().string());
  return names;
}

std::set<std::string> tree_entries() {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(".")) {
    std::string name = entry.path().lexically_relative(".").generic_string();
    if (entry.is_directory()) name.push_back('/');
    names.insert(name);
  }
  return names;
}

void clean_directory() {
  // The names are collected before the first removal, so no directory iterator is live while
  // entries vanish.
  for (const std::string& name : directory_entries()) {
    std::error_code failed;
    std::filesystem::remove_all(name, failed);
    if (failed) {
      std::fprintf(stderr, "fuzz: clean the scratch directory: %s\n", failed.message().c_str());
      std::abort();
    }
  }
}

std::string as_read(std::string_view bytes) {
  // A UTF-8 byte-order mark at the very start is no part of the text.
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  std::string text;
  text.reserve(bytes.size());
  for (char c : bytes) {
    if (c == '\x1a') break;
    if (c != '\r') text.push_back(c);
  }
  return text;
}

std::size_t line_count(std::string_view text) {
  const auto feeds = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  // "a\nb" has one feed and an open last line, so 2; "a\n" gives 1 and an empty text 0.
  return feeds + (!text.empty() && text.back() != '\n' ? 1 : 0);
}

bool only_cr_lf_line_ends(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')) return false;
    if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) return false;
  }
  return true;
}
