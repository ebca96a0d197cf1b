#pragma once

#include <string>
#include <vector>

#include "run/report.h"

// The whole run from the command line's words (after the program's name) to
// the closing line, printing into `out`; gives the exit status of a normal
// run. Failures leave it as run_failure.
int run(const std::vector<std::string>& words, report& out);
