#pragma once

// Files as the run uses them: the log, opened for reading only, and the band
// files, which the run creates itself, empty, and later writes the sheets
// into through the same handle. Each platform implements this in its own file. Nothing here
// prints: failures go back to the caller, who knows which operation failed.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What tells two open files apart on one machine; zero when unknown.
struct file_identity {
  std::uint64_t device = 0;
  std::uint64_t file = 0;
  bool operator==(const file_identity&) const = default;
};

struct input_file {
  std::intptr_t handle = -1;
  file_identity identity;
  // Where read_input goes on: reads at an offset leave it, on every platform,
  // though on some they move the system's own file position.
  std::uint64_t next_read = 0;

  input_file() = default;
  input_file(const input_file&) = delete;
  input_file& operator=(const input_file&) = delete;
  ~input_file();
};

// Why the last file operation here failed, in the system's words.
std::string last_file_error();

// Whether the last file operation here failed because nothing is at the name
// (nor, maybe, its folder), rather than for a reason of the file's own.
bool last_file_error_is_absence();

// The same reason as a number, to be kept where a text cannot be made (on a
// helper thread that must not allocate) and told later.
std::uint32_t last_file_error_code();
std::string file_error_text(std::uint32_t code);

// The number of this process, which no other process running has.
std::uint64_t process_number();

// The names in a directory ("" for the working one), or none when it cannot be read.
std::vector<std::string> directory_names(const std::string& dir);

// Opens `name` for reading only. False when it cannot be opened or is no
// regular file (a directory, a FIFO, a device: last_file_error says which), so
// such a file is never taken for an empty log.
bool open_input(input_file& file, const std::string& name);

// Takes an exclusive advisory lock on the log for the rest of the run, so that
// two runs on one log never interleave; `busy` is called once when another run
// holds it and this one has to wait. False when the lock cannot be taken (a file
// system that keeps no locks: last_file_error says why), and the run may go on
// without one rather than not at all.
bool lock_input(input_file& file, void (*busy)());

// Whether `dir` is a directory this run may create files in; when it is not,
// last_file_error says why.
bool usable_output_dir(const std::string& dir);

// Makes the folder `dir`, its last component only: its parent must be there.
// False, with last_file_error's reason, when it cannot (a name taken too).
bool make_directory(const std::string& dir);

// Removes the folder `dir` where it is empty; false, with the reason, where
// it is not or cannot be removed.
bool remove_directory(const std::string& dir);

// A folder held for the rest of the run, so that two runs that write their
// band files there never interleave, whatever logs they come from.
struct folder_lock {
  std::intptr_t handle = -1;

  folder_lock() = default;
  folder_lock(const folder_lock&) = delete;
  folder_lock& operator=(const folder_lock&) = delete;
  ~folder_lock();
};

// As lock_input, for the folder the band files go into ("" for the working
// one). Nothing is made on disk for it, and it lets go when the process ends,
// however it ends. True when the folder is held; false, with last_file_error's
// reason, where it cannot be, and the run may go on without it.
bool lock_output_dir(folder_lock& lock, const std::string& dir, void (*busy)());

// Reads up to `size` bytes: the count, 0 at the end of the file, -1 on error.
std::ptrdiff_t read_input(input_file& file, char* into, std::size_t size);

// As read_input, from `offset` on, without moving where read_input goes on.
std::ptrdiff_t read_input_at(input_file& file, std::uint64_t offset, char* into, std::size_t size);

// As read_input_at, until `size` bytes have come or the file ends: how many
// came, or -1 on a read error.
inline std::ptrdiff_t read_input_fully_at(input_file& file, std::uint64_t offset, char* into,
                                          std::size_t size) {
  std::size_t got = 0;
  while (got < size) {
    const std::ptrdiff_t now = read_input_at(file, offset + got, into + got, size - got);
    if (now < 0) return -1;
    if (now == 0) break;
    got += static_cast<std::size_t>(now);
  }
  return static_cast<std::ptrdiff_t>(got);
}

// The file's size in bytes, or false.
bool input_size(input_file& file, std::uint64_t& size);

// When the file was last changed, in seconds since 1970 (UTC), or false.
bool input_modified(input_file& file, std::int64_t& seconds);

struct output_file {
  std::intptr_t handle = -1;
  file_identity identity;

  output_file() = default;
  output_file(const output_file&) = delete;
  output_file& operator=(const output_file&) = delete;
  ~output_file();
};

// Whether `name` may be given a file of this run's: nothing is there, or an old
// regular file that is not the log. Anything else (a link, a FIFO, a device, a
// directory, the log by another name) is refused, and last_file_error says why.
bool replaceable_output(const std::string& name, const input_file& log);

// Creates `name` as a new regular file of this run's own. An old regular file
// there is removed first, so that other names of it keep their bytes; whatever
// replaceable_output refuses is refused.
bool create_output(output_file& file, const std::string& name, const input_file& log);

// Appends `size` bytes; false when not all of them were stored.
bool append_output(output_file& file, const char* bytes, std::size_t size);

// False when the file could not be closed cleanly.
bool close_output(output_file& file);

// Removes the file from `name` when the name still stands for this very file,
// closed already or not, and closes it: a file someone else put there in the
// meantime stays. False when this file stays at `name`, which the file
// then still knows as its own.
bool remove_output(output_file& file, const std::string& name);

// Closes the file written under `staged`, and is true when `staged` is still
// this very file, a regular one; false, with the reason, otherwise.
bool close_staged(output_file& file, const std::string& staged);

// Appends to a file that records a commit of the run's files: as
// append_output, through a system call of its own so that a test build can
// fail it apart from the files' own writes.
bool append_record(output_file& file, const char* bytes, std::size_t size);

// Whether a regular file, not a link, stands at `name`, and which.
bool regular_file_at(const std::string& name, file_identity& identity);

// Whether anything at all stands at `name`.
bool anything_at(const std::string& name);

// Gives the file at `from` the name `to` in one step, where nothing stands at
// `to`: never replaces, so that whatever appeared at `to` is kept. False, with
// the reason, otherwise.
bool move_file(const std::string& from, const std::string& to);

// Removes the file at `name`; true when it is gone.
bool remove_file(const std::string& name);

// Removes an old regular file at `name` that is not the log; true when none
// is left there, false when something else stands there or it stays.
bool remove_old_output(const std::string& name, const input_file& log);
