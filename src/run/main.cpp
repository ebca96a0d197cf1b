#include <cstdio>

#include "run/failure.h"
#include "run/run_sequence.h"

int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const run_failure& f) {
    std::fputs(f.message.c_str(), stdout);
    return 1;
  }
}
