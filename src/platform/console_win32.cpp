#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <cstdlib>

#include "platform/console.h"

namespace {

bool write_all(DWORD which, std::string_view text) {
  const HANDLE h = ::GetStdHandle(which);
  const char* at = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const DWORD piece = left > 0x10000 ? 0x10000 : static_cast<DWORD>(left);
    DWORD put = 0;
    if (!::WriteFile(h, at, piece, &put, nullptr) || put == 0) return false;
    at += put;
    left -= put;
  }
  return true;
}

}  // namespace

void prepare_process() {
  // The report's colours are escapes; a console shows them only when told to.
  // Redirected output gets the same bytes and nothing is changed for it.
  const HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  if (::GetConsoleMode(out, &mode))
    ::SetConsoleMode(out, mode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
}

bool write_standard_output(std::string_view text) { return write_all(STD_OUTPUT_HANDLE, text); }

void write_standard_error(std::string_view text) { (void)write_all(STD_ERROR_HANDLE, text); }

bool standard_output_is_console() {
  DWORD mode = 0;
  return ::GetConsoleMode(::GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

std::vector<std::string> command_words(int argc, char** argv) {
  // The names are taken as the system holds them, in UTF-16, and turned into
  // the ANSI code page that logs and sheets are written in.
  int count = 0;
  LPWSTR* const wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (wide == nullptr) return {argv, argv + argc};
  std::vector<std::string> words;
  for (int i = 0; i < count; ++i) {
    const int size = ::WideCharToMultiByte(CP_ACP, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
    std::string word(size > 0 ? static_cast<std::size_t>(size) : 1, '\0');
    ::WideCharToMultiByte(CP_ACP, 0, wide[i], -1, word.data(), size, nullptr, nullptr);
    word.pop_back();
    words.push_back(std::move(word));
  }
  ::LocalFree(wide);
  return words;
}
