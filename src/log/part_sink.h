#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "log/qso_sink.h"

// One QSO of a part of the log: its entry as a record, its band's row in the
// low byte of `band_and_room` and above it the room its entry asks for.
struct part_qso {
  entry_record record;
  std::uint32_t band_and_room;
};

// What one band got of a part, for telling at once whether the run would
// write the band within the part.
struct part_band {
  std::uint32_t records = 0;
  std::size_t bytes = 0;  // of the entries, line ends included
  // The most the band's bytes before a QSO of the part and that QSO's room
  // come to.
  std::size_t reach = 0;
};

// Where a part of the log read on a thread of its own hands its QSOs: held in
// log order until the parts before it are counted, as qso_sink would take
// them but for the files.
struct part_sink {
  key_rule key;
  bool by_mode;
  skipped_qsos skipped = {};
  std::vector<part_qso> qsos = {};
  std::array<part_band, BAND_COUNT> bands = {};
  // A QSO whose entry is too long for a record: only the run's own reader
  // keeps such entries.
  bool refused = false;

  void take(int band, std::string_view call, int mode) {
    if (!by_mode) mode = NO_MODE;
    part_qso q;
    std::size_t size;
    if (!short_entry_record(key, call, mode, q.record, size) &&
        !take_by_rule(call, mode, q.record, size))
      return;
    const std::size_t room = entry_room(call);
    q.band_and_room = static_cast<std::uint32_t>(band) | static_cast<std::uint32_t>(room) << 8;
    qsos.push_back(q);
    part_band& to = bands[static_cast<std::size_t>(band)];
    to.reach = std::max(to.reach, to.bytes + room);
    to.bytes += size + 2;
    ++to.records;
  }

 private:
  bool take_by_rule(std::string_view call, int mode, entry_record& r, std::size_t& size) {
    const ruled_entry entry(key, call, mode);
    size = entry.text().size();
    if (size > RECORD_TEXT) return !(refused = true);
    r = record_of(entry.text());
    return true;
  }
};
