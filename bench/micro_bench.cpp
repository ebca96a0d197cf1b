// Micro-benchmarks of the three hot paths of a run, so that a slowdown shows
// where it is: routing one log line, loading and ordering a full band file,
// and writing a sheet.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "distribute/band_table.h"
#include "distribute/call_key.h"
#include "distribute/tokens.h"
#include "log_generator.h"
#include "run/run_state.h"
#include "sheet/band_file_loading.h"
#include "sheet/entry_order.h"
#include "sheet/sheet_writer.h"

namespace {

// The QSO lines of a generated zLog-type log, CR and LF removed.
std::vector<std::string> log_lines(int lines_per_band, int bands) {
  const std::string log = bench::generate_log({bench::log_type::zlog, lines_per_band, bands, 7});
  std::vector<std::string> lines;
  std::size_t at = log.find('\n') + 1;  // the header is never routed
  while (at < log.size()) {
    const std::size_t nl = log.find('\n', at);
    lines.push_back(log.substr(at, nl - at - 1));
    at = nl + 1;
  }
  return lines;
}

// A band file of `count` keys with modes, as the distribution writes it.
std::string band_file(int count) {
  std::string text;
  for (const std::string& line : log_lines(count, 1)) {
    std::string key(nth_token(line, 4));
    separate_pot(key);
    text.append(key).append(" ").append(1, line[64]).append("\r\n");
  }
  return text;
}

struct scratch_dir {
  std::filesystem::path path;
  scratch_dir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tarvik-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    path = pattern;
  }
  ~scratch_dir() { std::filesystem::remove_all(path); }
};

void route_log_line(benchmark::State& state) {
  const std::vector<std::string> lines = log_lines(1000, 12);
  std::string record(64, ' ');
  std::size_t i = 0;
  for (auto _ : state) {
    const std::string& line = lines[i++ % lines.size()];
    const int band = route_zlog_line(line);
    const std::size_t size = separate_pot_copy(nth_token(line, 4), record.data());
    benchmark::DoNotOptimize(band);
    benchmark::DoNotOptimize(size);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(route_log_line);

void load_and_order_band(benchmark::State& state) {
  const scratch_dir dir;
  const std::string name = (dir.path / "B.19D").string();
  std::ofstream(name, std::ios::binary) << band_file(10000);
  text_lines entries;
  for (auto _ : state) {
    read_file(name, entries);
    order_entries(entries.lines);
    benchmark::DoNotOptimize(entries.lines.data());
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(load_and_order_band)->Unit(benchmark::kMicrosecond);

void write_sheet(benchmark::State& state) {
  const scratch_dir dir;
  const std::string name = (dir.path / "B.19D").string();
  std::ofstream(name, std::ios::binary) << band_file(10000);
  text_lines entries;
  read_file(name, entries);
  order_entries(entries.lines);
  g_run = run_state{};
  g_run.log_type = log_kind::zlog;
  g_run.mode_option = true;
  g_run.stations_per_line = 8;
  g_run.column_width = 9;
  const std::string sheet_name = (dir.path / "S.19D").string();
  for (auto _ : state) {
    text_writer sheet;
    if (!create_text_writer(sheet, sheet_name)) std::abort();
    g_run.previous_group = ' ';
    write_stations(sheet, entries.lines);
    if (!close_text_writer(sheet)) std::abort();
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(write_sheet)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
