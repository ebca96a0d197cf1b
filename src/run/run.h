#pragma once

#include "run/report.h"

// The whole run from the command line to the closing line, printing into
// `out`; gives the exit status of a normal run. Failures leave it as
// run_failure.
int run(int argc, const char* const* argv, report& out);
