#pragma once

#include <string>

// Reads the log once and writes every QSO line, as a call key, to the band file
// of its band; deletes the band files that stayed empty. `base` is the base
// name as the band files are to be named (its last component upper-cased);
// `typed` is the word as given, for finding the log on a file system that tells
// upper from lower case. Fills log_type and the bands of g_run.
void text2call(const std::string& base, const std::string& typed);
