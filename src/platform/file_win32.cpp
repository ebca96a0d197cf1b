#include <windows.h>

#include <string>

#include "platform/file.h"

namespace {

HANDLE as_handle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

void close_handle(std::intptr_t& handle) {
  if (handle != -1) ::CloseHandle(as_handle(handle));
  handle = -1;
}

file_identity identity_of(HANDLE h) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!::GetFileInformationByHandle(h, &info)) return {};
  return {info.dwVolumeSerialNumber,
          (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

// A reserved device name (NUL, CON, COM1 ...) opens a device, not a file.
bool is_disk_file(HANDLE h) { return ::GetFileType(h) == FILE_TYPE_DISK; }

// The reason for a device or a pipe given as a file, which the system has no
// word of its own for: a code of the kind the system leaves to programs.
constexpr DWORD NOT_REGULAR = (1u << 29) | 1u;

// A folder where a file was meant: the system says only that access is denied,
// which sends the user looking at permissions. Said as POSIX says it.
constexpr DWORD IS_DIRECTORY = (1u << 29) | 2u;

// Keeps a handle just opened when it is a file on a disk; closes it otherwise.
bool adopt_disk_file(HANDLE h, std::intptr_t& handle, file_identity& identity) {
  if (h == INVALID_HANDLE_VALUE) return false;
  if (!is_disk_file(h)) {
    ::CloseHandle(h);
    ::SetLastError(NOT_REGULAR);
    return false;
  }
  handle = reinterpret_cast<std::intptr_t>(h);
  identity = identity_of(h);
  return true;
}

std::wstring widen(const std::string& text) {
  const int size =
      ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
  ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
  return wide;
}

std::string narrow(const wchar_t* wide) {
  const int size = ::WideCharToMultiByte(CP_ACP, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(size > 0 ? size : 1), '\0');
  ::WideCharToMultiByte(CP_ACP, 0, wide, -1, text.data(), size, nullptr, nullptr);
  text.pop_back();
  return text;
}

// The name in the \\?\ form of a full path: the file system takes it as it
// stands, so NUL.TXT or CON.19D is an ordinary file rather than a device, and
// no length limit of older interfaces applies. Only the directory part goes
// through the system's path rules; the last component is kept as it is.
std::wstring system_path(const std::string& name) {
  std::wstring wide = widen(name);
  for (wchar_t& c : wide)
    if (c == L'/') c = L'\\';
  if (wide.rfind(L"\\\\?\\", 0) == 0) return wide;
  const std::size_t split = wide.find_last_of(L"\\:");
  const std::wstring dir = split == std::wstring::npos ? L"." : wide.substr(0, split + 1);
  const std::wstring leaf = split == std::wstring::npos ? wide : wide.substr(split + 1);
  const DWORD size = ::GetFullPathNameW(dir.c_str(), 0, nullptr, nullptr);
  std::wstring full(size, L'\0');
  full.resize(::GetFullPathNameW(dir.c_str(), size, full.data(), nullptr));
  if (full.empty()) return wide;
  if (full.back() != L'\\') full.push_back(L'\\');
  full += leaf;
  if (full.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

}  // namespace

std::uint32_t last_file_error_code() { return ::GetLastError(); }

std::uint64_t process_number() { return ::GetCurrentProcessId(); }

std::string last_file_error() { return file_error_text(last_file_error_code()); }

std::string file_error_text(std::uint32_t code) {
  if (code == NOT_REGULAR) return "Not a regular file";
  if (code == IS_DIRECTORY) return "Is a directory";
  char text[512];
  const DWORD size = ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                      nullptr, code, 0, text, sizeof text, nullptr);
  // A code the system has no text for is still a reason.
  if (size == 0) return "system error " + std::to_string(code);
  std::string reason(text, size);
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' ||
                             reason.back() == ' ' || reason.back() == '.'))
    reason.pop_back();
  return reason;
}

bool last_file_error_is_absence() {
  const DWORD code = ::GetLastError();
  return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND;
}

std::vector<std::string> directory_names(const std::string& dir) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW found;
  // "logs*" would find the folder itself: the pattern goes inside it. Told
  // on the wide path, where no byte of a character looks like a separator.
  std::wstring pattern = system_path(dir);
  if (pattern.empty() || pattern.back() != L'\\') pattern.push_back(L'\\');
  pattern.push_back(L'*');
  const HANDLE search = ::FindFirstFileW(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do names.push_back(narrow(found.cFileName));
  while (::FindNextFileW(search, &found));
  ::FindClose(search);
  return names;
}

input_file::~input_file() { close_handle(handle); }

bool open_input(input_file& file, const std::string& name) {
  close_handle(file.handle);
  const std::wstring path = system_path(name);
  const HANDLE h = ::CreateFileW(path.c_str(), GENERIC_READ,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  file.next_read = 0;
  // A folder opened as a file is refused as access denied; only its attributes tell.
  if (h == INVALID_HANDLE_VALUE && ::GetLastError() == ERROR_ACCESS_DENIED) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    ::SetLastError(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)
                       ? IS_DIRECTORY
                       : ERROR_ACCESS_DENIED);
  }
  return adopt_disk_file(h, file.handle, file.identity);
}

bool lock_input(input_file& file, void (*busy)()) {
  OVERLAPPED at{};
  if (::LockFileEx(as_handle(file.handle), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0,
                   MAXDWORD, MAXDWORD, &at))
    return true;
  if (::GetLastError() != ERROR_LOCK_VIOLATION) return false;
  busy();
  OVERLAPPED wait{};
  return ::LockFileEx(as_handle(file.handle), LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD,
                      &wait) != 0;
}

bool usable_output_dir(const std::string& dir) {
  const DWORD attributes = ::GetFileAttributesW(widen(dir).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    ::SetLastError(ERROR_DIRECTORY);
    return false;
  }
  // Whether files may be made there shows only when one is: the first band
  // file's creation says so before anything is written.
  return true;
}

bool make_directory(const std::string& dir) {
  return ::CreateDirectoryW(system_path(dir).c_str(), nullptr) != 0;
}

bool remove_directory(const std::string& dir) {
  return ::RemoveDirectoryW(system_path(dir).c_str()) != 0;
}

folder_lock::~folder_lock() {
  if (handle != -1) ::ReleaseMutex(as_handle(handle));
  close_handle(handle);
}

// A folder takes no byte-range lock, and a lock file would be a file nobody
// asked for, left behind by a run that is killed. The lock is a mutex named
// after the folder's identity, whatever name the folder is reached by; the
// system lets it go when the process ends, however it ends.
bool lock_output_dir(folder_lock& lock, const std::string& dir, void (*busy)()) {
  if (lock.handle != -1) ::ReleaseMutex(as_handle(lock.handle));
  close_handle(lock.handle);
  const HANDLE folder = ::CreateFileW(widen(dir.empty() ? "." : dir).c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (folder == INVALID_HANDLE_VALUE) return false;
  const file_identity id = identity_of(folder);
  const DWORD identity_reason = ::GetLastError();
  ::CloseHandle(folder);
  if (id == file_identity{}) {
    ::SetLastError(identity_reason);
    return false;
  }
  std::wstring name = L"Global\\tarvik-folder-";
  for (const std::uint64_t part : {id.device, id.file}) {
    for (int shift = 60; shift >= 0; shift -= 4)
      name.push_back(L"0123456789abcdef"[(part >> shift) & 15]);
    name.push_back(L'-');
  }
  name.pop_back();
  const HANDLE mutex = ::CreateMutexW(nullptr, FALSE, name.c_str());
  if (mutex == nullptr) return false;
  DWORD waited = ::WaitForSingleObject(mutex, 0);
  if (waited == WAIT_TIMEOUT) {
    busy();
    waited = ::WaitForSingleObject(mutex, INFINITE);
  }
  // An abandoned mutex is held all the same: its run was killed.
  if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
    const DWORD reason = ::GetLastError();
    ::CloseHandle(mutex);
    ::SetLastError(reason);
    return false;
  }
  lock.handle = reinterpret_cast<std::intptr_t>(mutex);
  return true;
}

std::ptrdiff_t read_input_at(input_file& file, std::uint64_t offset, char* into, std::size_t size) {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  DWORD got = 0;
  const DWORD asked = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
  if (!::ReadFile(as_handle(file.handle), into, asked, &got, &at))
    return ::GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
  return static_cast<std::ptrdiff_t>(got);
}

std::ptrdiff_t read_input(input_file& file, char* into, std::size_t size) {
  const std::ptrdiff_t got = read_input_at(file, file.next_read, into, size);
  if (got > 0) file.next_read += static_cast<std::uint64_t>(got);
  return got;
}

bool input_size(input_file& file, std::uint64_t& size) {
  LARGE_INTEGER bytes;
  if (!::GetFileSizeEx(as_handle(file.handle), &bytes)) return false;
  size = static_cast<std::uint64_t>(bytes.QuadPart);
  return true;
}

bool input_modified(input_file& file, std::int64_t& seconds) {
  FILETIME written;
  if (!::GetFileTime(as_handle(file.handle), nullptr, nullptr, &written)) return false;
  // Tenths of microseconds since 1601.
  const std::uint64_t ticks =
      static_cast<std::uint64_t>(written.dwHighDateTime) << 32 | written.dwLowDateTime;
  seconds = static_cast<std::int64_t>(ticks / 10000000) - 11644473600;
  return true;
}

output_file::~output_file() { close_handle(handle); }

namespace {

// What stands at `name`: false when something is there that is no file of
// this run's to replace (a link, a directory, a device, the log itself), with
// its reason; else `found` says whether an old regular file is there.
bool look_at_output(const std::string& name, const input_file& log, bool& found) {
  found = false;
  const DWORD attributes = ::GetFileAttributesW(system_path(name).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD why = ::GetLastError();
    return why == ERROR_FILE_NOT_FOUND || why == ERROR_PATH_NOT_FOUND;
  }
  // A read-only file can be neither deleted nor replaced here: better said
  // before anything is written than when the files go in place. A link to a
  // folder is a link first, as POSIX tells it.
  if (attributes &
      (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) {
    const bool folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
                        (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
    ::SetLastError(folder ? IS_DIRECTORY : ERROR_ACCESS_DENIED);
    return false;
  }
  const HANDLE old = ::CreateFileW(system_path(name).c_str(), 0,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (old != INVALID_HANDLE_VALUE) {
    const bool is_log = identity_of(old) == log.identity && !(log.identity == file_identity{});
    const bool disk = is_disk_file(old);
    ::CloseHandle(old);
    if (is_log || !disk) {
      ::SetLastError(ERROR_ACCESS_DENIED);
      return false;
    }
  }
  found = true;
  return true;
}

// The identity of the file at `name` itself, a link not followed; zero when
// nothing can be opened there.
file_identity identity_at(const std::string& name) {
  const HANDLE h = ::CreateFileW(system_path(name).c_str(), 0,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) return {};
  const file_identity id = identity_of(h);
  ::CloseHandle(h);
  return id;
}

}  // namespace

bool replaceable_output(const std::string& name, const input_file& log) {
  bool found;
  return look_at_output(name, log, found);
}

bool create_output(output_file& file, const std::string& name, const input_file& log) {
  close_handle(file.handle);
  bool found;
  if (!look_at_output(name, log, found)) return false;
  if (found && !::DeleteFileW(system_path(name).c_str())) return false;
  // A new file only: whatever appeared at the name since the look above is not ours.
  const HANDLE h = ::CreateFileW(system_path(name).c_str(), GENERIC_READ | GENERIC_WRITE,
                                 FILE_SHARE_READ, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  return adopt_disk_file(h, file.handle, file.identity);
}

bool append_output(output_file& file, const char* bytes, std::size_t size) {
  while (size > 0) {
    const DWORD piece = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
    DWORD put = 0;
    if (!::WriteFile(as_handle(file.handle), bytes, piece, &put, nullptr) || put == 0) return false;
    bytes += put;
    size -= put;
  }
  return true;
}

bool close_output(output_file& file) {
  if (file.handle == -1) return true;
  const BOOL closed = ::CloseHandle(as_handle(file.handle));
  file.handle = -1;
  return closed != 0;
}

bool remove_output(output_file& file, const std::string& name) {
  // Only while the name still stands for the file this run made: whatever
  // else may be there by now is left alone.
  close_handle(file.handle);
  if (file.identity == file_identity{}) return true;
  if (identity_at(name) == file.identity && !remove_file(name)) return false;
  file.identity = {};
  return true;
}

bool close_staged(output_file& file, const std::string& staged) {
  // A file open here cannot be renamed.
  close_handle(file.handle);
  file_identity at;
  if (!regular_file_at(staged, at) || !(at == file.identity) || file.identity == file_identity{}) {
    ::SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  return true;
}

bool append_record(output_file& file, const char* bytes, std::size_t size) {
  return append_output(file, bytes, size);
}

bool regular_file_at(const std::string& name, file_identity& identity) {
  const DWORD attributes = ::GetFileAttributesW(system_path(name).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES ||
      (attributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)))
    return false;
  const HANDLE h = ::CreateFileW(system_path(name).c_str(), 0,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  const bool disk = is_disk_file(h);
  identity = identity_of(h);
  ::CloseHandle(h);
  return disk;
}

bool anything_at(const std::string& name) {
  return ::GetFileAttributesW(system_path(name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Without MOVEFILE_REPLACE_EXISTING the system itself refuses a name taken.
bool move_file(const std::string& from, const std::string& to) {
  return ::MoveFileExW(system_path(from).c_str(), system_path(to).c_str(), 0) != 0;
}

bool remove_file(const std::string& name) {
  if (::DeleteFileW(system_path(name).c_str())) return true;
  const DWORD why = ::GetLastError();
  return why == ERROR_FILE_NOT_FOUND || why == ERROR_PATH_NOT_FOUND;
}

bool remove_old_output(const std::string& name, const input_file& log) {
  bool found;
  if (!look_at_output(name, log, found)) return false;
  return !found || remove_file(name);
}
