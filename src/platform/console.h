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

// Whether standard output is a terminal (a console) rather than a file or a pipe.
bool standard_output_is_console();
