// Files an end-to-end case builds from its `generate` script instead of storing them,
// so large inputs and their expected results are worked out from what was written.
//
// One directive per line; empty lines and lines starting with # are skipped:
//
//   file PATH [PATH...]  start a file, to be written to every PATH; a PATH starts with
//                        input/ (placed in the run directory) or expected/files/
//                        (compared with what the run leaves), like the stored files
//   text TEXT            append TEXT once (as repeat 1 TEXT)
//   repeat COUNT TEXT    append TEXT COUNT times; its fields count n = 0 .. COUNT-1
//
// TEXT starts after one blank. It may not start or end with a blank, so an editor that
// trims lines cannot change it unseen: write such a blank as \x20. Escapes: \r \n \t
// \\ \{ and \xHH. A field {An+B:Wr} stands for the number A*n+B (A defaults to 1, +B to
// +0); with :W it is zero-padded to W digits, and an r after W reverses those digits.
// {n:4} counts 0000, 0001, ...; {8n+3:4r} gives 3000, 1100, 9100, ...
#pragma once

#include <string_view>

#include "support/files.h"

struct generated_files {
  test_support::tree input;     // by path under input/
  test_support::tree expected;  // by path under expected/files/
};

// Throws std::runtime_error naming the line of the first mistake.
generated_files run_generate_script(std::string_view script);
