// generate_log zlog|ccc N BANDS SEED > FILE
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string_view>
#include <system_error>

#include "log_generator.h"

namespace {

// Turns the command-line arguments into a log_spec, has the whole log built in memory, then writes
// it to stdout. Malformed arguments give status 2 before anything is generated; later failures
// give 1.
template <typename number>
bool parse_number(std::string_view text, number& value) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // Without the end check "12x" would pass as 12, since from_chars stops at the x without an
  // error.
  return error == std::errc{} && stop == end;
}

int usage() {
  std::fputs("usage: generate_log zlog|ccc N BANDS SEED > FILE\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) return usage();
  bench::log_spec shape;
  const std::string_view type = argv[1];
  if (type == "zlog") {
    shape.type = bench::log_type::zlog;
  } else if (type == "ccc") {
    shape.type = bench::log_type::ccc;
  } else {
    return usage();
  }
  // Ranges are left to generate_log: ccc with 7 bands parses, then throws and exits with 1.
  if (!parse_number(argv[2], shape.lines_per_band) || !parse_number(argv[3], shape.bands) ||
      !parse_number(argv[4], shape.seed)) {
    return usage();
  }
  try {
    const std::string text = bench::generate_log(shape);
    // fwrite may only fill the stdio buffer, so a full disk can first show in the flush.
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
        std::fflush(stdout) != 0) {
      std::perror("generate_log: writing the log");
      return 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "generate_log: %s\n", e.what());
    return 1;
  }
  return 0;
}
