/*
 * Creates scratch directories, switches the working directory for a scope and carries whole
 * directory trees between disk and memory. The guard classes do their work in the constructor,
 * where a failure throws, and undo it in the destructor, where errors are dropped. read_tree and
 * write_tree share one map keyed by relative path and go through read_file and write_file, whose
 * binary mode keeps line endings as they are.
 */
#include "support/files.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace test_support {

namespace {

// mkdir is atomic, so a name taken by a parallel test is noticed and another one tried.
fs::path make_unique_dir(const fs::path& parent, std::string_view prefix) {
  fs::create_directories(parent);
  std::random_device seed;
  std::mt19937_64 random(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string name(prefix);
    name += '-';
    // Each digit uses up the lowest four bits, so the 12 digits take 48 of the 64 random bits.
    for (std::uint64_t bits = random(), i = 0; i < 12; ++i, bits >>= 4) name += digits[bits & 15];
    const fs::path path = parent / name;
    // create_directory returns false for a directory that already exists and throws on errors such
    // as a missing permission, so only a taken name leads to another attempt.
    if (fs::create_directory(path)) return path;
  }
  throw std::runtime_error("cannot make a fresh directory under " + parent.string());
}

}  // namespace

temp_dir::temp_dir(std::string_view prefix)
    : path_(make_unique_dir(fs::temp_directory_path(), prefix)) {}

temp_dir::temp_dir(const fs::path& parent, std::string_view prefix)
    : path_(make_unique_dir(parent, prefix)) {}

temp_dir::~temp_dir() {
  if (keep_) return;
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

// The old directory is saved before the switch. The working directory belongs to the whole
// process, so nested guards must end in reverse order and other threads see the change.
working_dir::working_dir(const fs::path& dir) : previous_(fs::current_path()) {
  fs::current_path(dir);
}

working_dir::~working_dir() {
  std::error_code ignored;
  fs::current_path(previous_, ignored);
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) throw std::runtime_error("error while reading " + path.string());
  return bytes;
}

void write_file(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // The flush makes a failed write show here, as the destructor would close the file without
  // reporting it.
  if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

tree read_tree(const fs::path& root) {
  tree result;
  if (!fs::exists(root)) return result;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    const std::string name = entry.path().lexically_relative(root).generic_string();
    // symlink_status looks at the link itself, so a link to a directory is recorded as `other` and
    // not as the directory it points to.
    const fs::file_status status = entry.symlink_status();
    if (fs::is_directory(status)) {
      result[name] = {entry_kind::directory, {}};
    } else if (fs::is_regular_file(status)) {
      result[name] = {entry_kind::file, read_file(entry.path())};
    } else {
      result[name] = {entry_kind::other, {}};
    }
  }
  return result;
}

void write_tree(const tree& t, const fs::path& root) {
  fs::create_directories(root);
  // Entries are written in name order, so those ahead of a refused one are already on disk when
  // the exception is thrown.
  for (const auto& [name, entry] : t) {
    const fs::path path = root / fs::path(name);
    if (entry.kind == entry_kind::directory) {
      fs::create_directories(path);
    } else if (entry.kind == entry_kind::file) {
      // A tree may hold "sub/A.TXT" without an entry for "sub", so the parent is created here as
      // well.
      fs::create_directories(path.parent_path());
      write_file(path, entry.bytes);
    } else {
      throw std::runtime_error("cannot write " + path.string() +
                               ": neither a file nor a directory");
    }
  }
}

}  // namespace test_support
