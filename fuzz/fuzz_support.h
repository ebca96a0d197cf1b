#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

// Stops the input as a finding: libFuzzer reports the abort with the input that
// caused it, and `what` on standard error says which property broke.
void require(bool holds, const char* what);

// One private directory per process holds the files of an input. It is the
// working directory only while an input runs: libFuzzer goes on reading the
// corpus and writing artifacts by the relative paths it was given.
void enter_scratch_dir();
void leave_scratch_dir();

// Files in the working directory, byte for byte.
void write_bytes(const std::string& name, std::string_view bytes);
bool read_bytes(const std::string& name, std::string& bytes);
std::vector<std::string> directory_entries(const std::string& dir = ".");

// Everything under the working directory, by paths from it ("d/f"), a
// folder with a slash behind ("d/").
std::set<std::string> tree_entries();

// Everything in the working directory goes, folders and all.
void clean_directory();

// A text as the program's reader hands it on: cut at the first Ctrl-Z, every
// CR dropped.
std::string as_read(std::string_view bytes);

// Lines of a text read as above; a last line without a line feed counts.
std::size_t line_count(std::string_view text);

// Whether every CR is followed by a line feed and every line feed follows a CR.
bool only_cr_lf_line_ends(std::string_view bytes);
