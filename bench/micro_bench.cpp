// Micro-benchmarks of the hot paths of a run, so that a slowdown shows where
// it is: reading log lines through a format into the sheets' sink, ordering a full
// band, and building a band's sheet.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/band_file.h"
#include "base/band_table.h"
#include "log/log_format.h"
#include "log/log_reader.h"
#include "log/qso_sink.h"
#include "log_generator.h"
#include "platform/file.h"
#include "sheet/record_order.h"
#include "sheet/sheet_builder.h"

namespace {

constexpr int BAND_ENTRIES = 10000;

struct scratch_dir {
  std::filesystem::path path;
  scratch_dir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tarvik-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    path = pattern;
  }
  ~scratch_dir() { std::filesystem::remove_all(path); }
  std::string file(const char* name) const { return (path / name).string(); }
};

void write_file(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}

// The band files of a run, created in `dir` as the distribution creates them.
void create_bands(std::array<band_file, BAND_COUNT>& bands, const scratch_dir& dir,
                  const input_file& log) {
  for (int b = 0; b < BAND_COUNT; ++b) {
    band_file& band = bands[static_cast<std::size_t>(b)];
    band.name = dir.file("B") + std::string(BANDS[b].extension);
    if (!create_output(band.output, band.name, log)) std::abort();
  }
}

// A zLog-type log of 12 bands x 1000 lines with modes, read through the
// format's reader into a sink: the line cut, the band columns, the call token
// and the key. Each pass reads the log from its start into emptied bands; the
// bands' entries stay in memory, below the write block.
void read_log_into_sink(benchmark::State& state) {
  const scratch_dir dir;
  const std::string log_name = dir.file("B.TXT");
  write_file(log_name, bench::generate_log({bench::log_type::zlog, 1000, 12, 7}));
  input_file log_file;
  if (!open_input(log_file, log_name)) std::abort();
  std::array<band_file, BAND_COUNT> bands;
  create_bands(bands, dir, log_file);
  std::int64_t qsos = 0;
  for (auto _ : state) {
    state.PauseTiming();
    input_file file;
    if (!open_input(file, log_name)) std::abort();
    for (band_file& band : bands) {
      band.entry_count = 0;
      band.records.clear();
      band.long_entries.clear();
    }
    state.ResumeTiming();
    log_reader reader;
    if (!start_reading(reader, file)) std::abort();
    log_reader inner;
    const recognised_log log = recognise_text_log(reader, inner);
    sheet_sink sink(bands, log.format.keyed_by, true);
    log.format.read.to_sheets(log.qsos, sink);
    for (const band_file& band : bands) qsos += band.entry_count;
    benchmark::DoNotOptimize(bands[0].records.size());
  }
  state.SetItemsProcessed(qsos);
}
BENCHMARK(read_log_into_sink)->Unit(benchmark::kMicrosecond);

// One band of BAND_ENTRIES entries with modes, as the sink leaves it.
void fill_band(band_file& band) {
  const std::string log = bench::generate_log({bench::log_type::zlog, BAND_ENTRIES, 1, 7});
  const scratch_dir dir;
  const std::string log_name = dir.file("B.TXT");
  write_file(log_name, log);
  input_file file;
  if (!open_input(file, log_name)) std::abort();
  std::array<band_file, BAND_COUNT> bands;
  create_bands(bands, dir, file);
  log_reader reader;
  if (!start_reading(reader, file)) std::abort();
  sheet_sink sink(bands, ZLOG_FORMAT.keyed_by, true);
  ZLOG_FORMAT.read.to_sheets(reader, sink);
  if (bands[0].entry_count != BAND_ENTRIES) std::abort();
  for_each_entry(bands[0], [&](std::string_view e) { add_entry(band, e); });
}

void order_band(benchmark::State& state) {
  band_file band;
  fill_band(band);
  std::vector<entry_record> records;
  std::vector<entry_record> spare(band.records.size());
  for (auto _ : state) {
    // Each pass orders the band's records as the distribution left them.
    state.PauseTiming();
    records.assign(band.records.begin(), band.records.end());
    state.ResumeTiming();
    order_records(records.data(), records.size(), spare.data());
    benchmark::DoNotOptimize(records.data());
  }
  state.SetItemsProcessed(state.iterations() * BAND_ENTRIES);
}
BENCHMARK(order_band)->Unit(benchmark::kMicrosecond);

// The sheet of that band, from its entries in memory to the rewritten file:
// ordering, duplicate suppression, layout and the writes.
void build_band_sheet(benchmark::State& state) {
  band_file band;
  fill_band(band);
  const scratch_dir dir;
  const std::string log_name = dir.file("B.TXT");
  write_file(log_name, "");
  input_file log;
  if (!open_input(log, log_name)) std::abort();
  band.name = dir.file("B.19D");
  const sheet_layout layout{8, ZLOG_FORMAT.column_width, ZLOG_FORMAT.keyed_by, true};
  sheet_carry carry;
  sheet_workspace work;
  const std::vector<entry_record> as_read(band.records.begin(), band.records.end());
  for (auto _ : state) {
    state.PauseTiming();
    // build_sheet closes the file and orders the records in place; every
    // pass gets a fresh file and the records as the distribution left them.
    band.records.clear();
    band.records.reserve(as_read.size());
    for (const entry_record& r : as_read) band.records.push_back(r);
    if (!create_output(band.output, band.name, log)) std::abort();
    state.ResumeTiming();
    benchmark::DoNotOptimize(build_sheet(band, layout, carry, work));
  }
  state.SetItemsProcessed(state.iterations() * BAND_ENTRIES);
}
BENCHMARK(build_band_sheet)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
