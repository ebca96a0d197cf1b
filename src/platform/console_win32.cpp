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

bool is_console(DWORD which) {
  DWORD mode = 0;
  return ::GetConsoleMode(::GetStdHandle(which), &mode) != 0;
}

}  // namespace

void prepare_process() {
  // The report's colours are escapes; a console shows them only when told to.
  // Redirected output gets the same bytes and nothing is changed for it.
  const HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  // Where the console refuses, it keeps its mode and the report no colour.
  if (::GetConsoleMode(out, &mode))
    ::SetConsoleMode(out, mode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
}

bool write_standard_output(std::string_view text) { return write_all(STD_OUTPUT_HANDLE, text); }

void write_standard_error(std::string_view text) { (void)write_all(STD_ERROR_HANDLE, text); }

// Only a console that took virtual-terminal processing shows the escapes; an
// older one would print them as they are.
bool standard_output_is_console() {
  DWORD mode = 0;
  return ::GetConsoleMode(::GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0 &&
         (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

console_facts console_state() {
  // The count is of every process attached, whatever room the list has.
  DWORD ids[4];
  const DWORD count = ::GetConsoleProcessList(ids, 4);
  return {static_cast<int>(count), is_console(STD_INPUT_HANDLE), is_console(STD_OUTPUT_HANDLE)};
}

void wait_for_enter() {
  const HANDLE in = ::GetStdHandle(STD_INPUT_HANDLE);
  ::FlushConsoleInputBuffer(in);
  // Line input: a read returns once Enter is pressed, a long line in pieces.
  wchar_t typed[64];
  DWORD got = 0;
  while (::ReadConsoleW(in, typed, 64, &got, nullptr) && got > 0)
    for (DWORD i = 0; i < got; ++i)
      if (typed[i] == L'\n' || typed[i] == L'\r') return;
}

std::vector<std::string> command_words(int argc, char** argv) {
  // The names are taken as the system holds them, in UTF-16, and turned into
  // the ANSI code page that logs and sheets are written in. A character the code
  // page lacks becomes ?, which no file name holds, rather than a look-alike
  // that may name another file.
  int count = 0;
  LPWSTR* const wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (wide == nullptr) return {argv, argv + argc};
  std::vector<std::string> words;
  for (int i = 0; i < count; ++i) {
    const int size = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide[i], -1, nullptr, 0,
                                           nullptr, nullptr);
    std::string word(size > 0 ? static_cast<std::size_t>(size) : 1, '\0');
    ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide[i], -1, word.data(), size, nullptr,
                          nullptr);
    word.pop_back();
    words.push_back(std::move(word));
  }
  ::LocalFree(wide);
  return words;
}
