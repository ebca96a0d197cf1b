#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "log/qso_sink.h"

// One QSO of a part of the log: its entry as a record and its band's row.
struct part_qso {
  entry_record record;
  std::uint32_t band;
};

// Where a part of the log read on a thread of its own hands its QSOs: held in
// log order until the parts before it are counted, as qso_sink would take
// them but for the files.
struct part_sink {
  key_rule key;
  bool by_mode;
  skipped_qsos skipped = {};
  std::vector<part_qso> qsos = {};
  std::array<std::uint32_t, BAND_COUNT> records = {};  // of each band
  // A QSO whose entry is too long for a record: only the run's own reader
  // keeps such entries.
  bool refused = false;

  // Times are only for the checking of logs, which reads no log in parts.
  static constexpr bool timed() { return false; }
  void note_when(std::string_view, std::string_view) {}

  void take(int band, std::string_view call, std::string_view mode) {
    if (!by_mode) mode = {};
    part_qso q;
    std::size_t size;
    if (!short_entry_record(key, call, mode, q.record, size) && !take_by_rule(call, mode, q.record))
      return;
    q.band = static_cast<std::uint32_t>(band);
    qsos.push_back(q);
    ++records[static_cast<std::size_t>(band)];
  }

  void clear() {
    skipped = {};
    qsos.clear();
    records = {};
  }

 private:
  bool take_by_rule(std::string_view call, std::string_view mode, entry_record& r) {
    const ruled_entry entry(key, call, mode);
    if (entry.text().size() > RECORD_TEXT) return !(refused = true);
    r = record_of(entry.text());
    return true;
  }
};
