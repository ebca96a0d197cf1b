#pragma once

#include <string>
#include <string_view>
#include <vector>

// Sets the process up for a run: on some platforms the console must be told to
// take the bytes as they are, on others a signal must not end the run quietly.
void prepare_process();

// The words of the command line as the program's name bytes: on some
// platforms they arrive in another encoding than `argv` shows.
std::vector<std::string> command_words(int argc, char** argv);

// Writes all of `text` to standard output; false when it could not.
bool write_standard_output(std::string_view text);

// Best effort: standard error is where a run says what standard output cannot.
void write_standard_error(std::string_view text);

// Whether standard output is a terminal that shows colour escapes, rather than a
// file or a pipe: on Windows a console in which escapes could be turned on.
bool standard_output_is_console();

// How the program's console stands: how many processes share it (0 where there
// is none, or the platform does not tell), and whether standard input and output
// are that console rather than a file or a pipe.
struct console_facts {
  int processes = 0;
  bool input_is_console = false;
  bool output_is_console = false;
};
console_facts console_state();

// Whether the console is the program's alone, a window opened for it (a double-click,
// a file dropped on the program) that closes with it, and the program reads and writes
// that very window: the program then waits for Enter before it ends, and a run given no
// word at all was double-clicked. Started from a shell, in a pipe or with input
// redirected, never; nor where console_state tells of no console (a terminal, the page).
inline bool window_of_its_own(const console_facts& facts) {
  return facts.processes == 1 && facts.input_is_console && facts.output_is_console;
}

// Waits until Enter is pressed on the console; keys pressed before are passed over.
void wait_for_enter();
