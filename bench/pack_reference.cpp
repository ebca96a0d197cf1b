// pack_reference LOG SHEET_STEM EXTENSIONS [m] > BLOB
//
// Packs what one tarvik run writes into a blob for io_floor. The band files are gone once
// tarvik has turned them into sheets, so their bytes are rebuilt here from the log: one line
// per routed QSO, the call key (plus blank and mode character for a zLog log with m), CR LF.
// The sheets are taken as the run left them, from SHEET_STEM.EXT. EXTENSIONS lists the band
// file extensions in band order, comma-separated, as tarvik names them.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "floor_blob.h"
#include "log_generator.h"

namespace {

constexpr std::size_t zlog_band_last_column = 61;
constexpr std::size_t zlog_mode_column = 64;
constexpr std::size_t ccc_band_last_column = 14;
constexpr std::size_t zlog_call_token = 3;
constexpr std::size_t ccc_call_token = 4;

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) throw std::runtime_error("cannot read " + path);
  return std::move(bytes).str();
}

std::vector<std::string> split(std::string_view text, char separator) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(separator, start);
    pieces.emplace_back(text.substr(start, end - start));
    if (end == std::string_view::npos) return pieces;
    start = end + 1;
  }
}

std::optional<std::string_view> token(std::string_view line, std::size_t wanted) {
  std::size_t pos = 0;
  for (std::size_t index = 0;; ++index) {
    pos = line.find_first_not_of(' ', pos);
    if (pos == std::string_view::npos) return std::nullopt;
    const std::size_t end = std::min(line.find(' ', pos), line.size());
    if (index == wanted) return line.substr(pos, end - pos);
    pos = end;
  }
}

std::optional<int> band_index(bench::log_type type, std::string_view label) {
  for (int i = 0; i < bench::max_bands(type); ++i) {
    if (bench::band_label(type, i) == label) return i;
  }
  return std::nullopt;
}

// zLog keeps a portable suffix readable after the reversed home call; CCC reverses it all.
std::string call_key(bench::log_type type, std::string_view call) {
  const std::size_t slash =
      type == bench::log_type::zlog ? std::min(call.find('/'), call.size()) : call.size();
  std::string key(call.substr(0, slash));
  std::reverse(key.begin(), key.end());
  key += call.substr(slash);
  return key;
}

struct routed {
  int band;
  std::string_view call;
  char mode;
};

std::optional<routed> route_zlog(std::string_view line) {
  if (line.size() <= zlog_mode_column || line[zlog_band_last_column] == ' ') return std::nullopt;
  std::size_t start = zlog_band_last_column;
  while (start > 0 && line[start - 1] != ' ') --start;
  const auto band =
      band_index(bench::log_type::zlog, line.substr(start, zlog_band_last_column + 1 - start));
  const auto call = token(line, zlog_call_token);
  if (!band || !call) return std::nullopt;
  return routed{*band, *call, line[zlog_mode_column]};
}

// Only the last two characters of the metre band are looked at, so "160" is "60".
std::optional<routed> route_ccc(std::string_view line) {
  if (line.size() <= ccc_band_last_column) return std::nullopt;
  const std::string_view tail = line.substr(ccc_band_last_column - 1, 2);
  std::optional<int> band;
  for (int i = 0; i < bench::max_bands(bench::log_type::ccc); ++i) {
    const std::string_view label = bench::band_label(bench::log_type::ccc, i);
    if (label.substr(label.size() - 2) == tail) band = i;
  }
  const auto call = token(line, ccc_call_token);
  if (!band || !call) return std::nullopt;
  return routed{*band, *call, ' '};
}

std::vector<std::string> band_files(std::string_view log, bool with_mode) {
  const bench::log_type type =
      !log.empty() && log.front() == 'C' ? bench::log_type::ccc : bench::log_type::zlog;
  std::vector<std::string> files(static_cast<std::size_t>(bench::max_bands(type)));
  std::vector<std::string> lines = split(log, '\n');
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::string_view line = lines[i];
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const auto qso = type == bench::log_type::ccc ? route_ccc(line) : route_zlog(line);
    if (!qso) continue;
    std::string& file = files[static_cast<std::size_t>(qso->band)];
    file += call_key(type, qso->call);
    if (with_mode && type == bench::log_type::zlog) {
      file += ' ';
      file += qso->mode;
    }
    file += "\r\n";
  }
  return files;
}

int usage() {
  std::fputs("usage: pack_reference LOG SHEET_STEM EXT1,EXT2,... [m] > BLOB\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && !(argc == 5 && std::string_view(argv[4]) == "m")) return usage();
  try {
    const std::string log = read_file(argv[1]);
    const std::string stem = argv[2];
    const std::vector<std::string> extensions = split(argv[3], ',');
    const std::vector<std::string> bands = band_files(log, argc == 5);
    if (extensions.size() != bands.size()) {
      throw std::runtime_error("this log type has " + std::to_string(bands.size()) +
                               " bands, but " + std::to_string(extensions.size()) +
                               " extensions were given");
    }
    std::string index;
    std::string payload;
    std::size_t count = 0;
    for (std::size_t b = 0; b < bands.size(); ++b) {
      // An empty band file is deleted, not sheeted: there is nothing of it to rewrite.
      if (bands[b].empty()) continue;
      const std::string sheet = read_file(stem + '.' + extensions[b]);
      index += extensions[b] + ' ' + std::to_string(bands[b].size()) + ' ' +
               std::to_string(sheet.size()) + '\n';
      payload += bands[b];
      payload += sheet;
      ++count;
    }
    const std::string blob = std::string(bench::floor_blob_magic) + '\n' + std::to_string(count) +
                             '\n' + index + payload;
    if (std::fwrite(blob.data(), 1, blob.size(), stdout) != blob.size() ||
        std::fflush(stdout) != 0) {
      std::perror("pack_reference: writing the blob");
      return 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pack_reference: %s\n", e.what());
    return 1;
  }
  return 0;
}
