// Stands in for a test whose tool is missing: says which tool and why, and ends
// with the status that ctest reports as a skip (SKIP_RETURN_CODE 77).
//
//   tarvik_skipped REASON...

#include <cstdio>

int main(int argc, char** argv) {
  std::fputs("skipped:", stdout);
  for (int i = 1; i < argc; ++i) std::printf(" %s", argv[i]);
  std::fputs("\n", stdout);
  return 77;
}
