#include "log/part_reading.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <new>
#include <system_error>
#include <thread>

#include "log/part_sink.h"

namespace {

// A part is the lines that start in its PART bytes of the log; it reads up
// to REACH bytes further to see its last line whole.
constexpr std::size_t PART = 64 * 1024;
constexpr std::size_t REACH = 8 * 1024;
constexpr char CTRL_Z = 0x1A;

// In `counted`: a thread gave up, and so do the others.
constexpr std::uint32_t GIVEN_UP = 0x80000000u;

// A band as the line-by-line run would have it after the parts counted.
struct band_count {
  std::uint32_t records = 0;
  std::size_t pending = 0;
  std::size_t block = 0;
};

struct shared_reading {
  input_file& log;
  std::uint64_t size;
  const log_format& format;
  bool by_mode;
  int count;
  std::uint32_t parts;
  std::array<entry_record*, BAND_COUNT> places{};
  std::atomic<std::uint32_t> next_part{0};
  // How many parts, in log order, are counted into `bands`; GIVEN_UP on top.
  std::atomic<std::uint32_t> counted{0};
  // Only the thread whose part's turn it is touches these.
  std::array<band_count, BAND_COUNT> bands{};
  parts_read& read;
};

struct part_room {
  std::vector<char> text;
  part_sink sink;
};

void give_up(shared_reading& r) {
  r.counted.fetch_or(GIVEN_UP);
  r.counted.notify_all();
}

bool given_up(const shared_reading& r) { return (r.counted.load() & GIVEN_UP) != 0; }

// Reads `size` bytes at `offset`, or up to the end of the log; -1 on error.
std::ptrdiff_t read_fully(input_file& log, std::uint64_t offset, char* into, std::size_t size) {
  std::size_t got = 0;
  while (got < size) {
    const std::ptrdiff_t now = read_input_at(log, offset + got, into + got, size - got);
    if (now < 0) return -1;
    if (now == 0) break;
    got += static_cast<std::size_t>(now);
  }
  return static_cast<std::ptrdiff_t>(got);
}

// The whole lines that start in part p, read into `text`. False when the part
// is not one to read apart: see read_in_parts.
bool cut_part(shared_reading& r, std::uint32_t p, std::vector<char>& text,
              std::string_view& lines) {
  const std::uint64_t start = std::uint64_t{p} * PART;
  // The byte before the part tells whether a line starts right at its start.
  const std::uint64_t from = p == 0 ? 0 : start - 1;
  const std::size_t asked = static_cast<std::size_t>(start + PART + REACH - from);
  const std::ptrdiff_t got = read_fully(r.log, from, text.data(), asked);
  if (got < 0) return false;
  const auto n = static_cast<std::size_t>(got);
  const bool at_end = n < asked;
  // A log that grows or shrinks while it is read is left to the run's reader.
  if (from + n > r.size || (at_end && from + n != r.size)) return false;
  const char* const bytes = text.data();
  // Every byte of the log is in one part's own bytes: a Ctrl-Z anywhere is seen.
  const std::size_t own_begin = static_cast<std::size_t>(start - from);
  const std::size_t own_end = std::min(n, static_cast<std::size_t>(start + PART - from));
  if (own_begin < own_end && std::memchr(bytes + own_begin, CTRL_Z, own_end - own_begin))
    return false;
  lines = {};
  // The first line of part 0 names the log type; in any other part the first
  // byte read ends the line before the part's or is part of it.
  const auto* first_end = static_cast<const char*>(std::memchr(bytes, '\n', n));
  if (first_end == nullptr) return at_end;
  const auto first = static_cast<std::size_t>(first_end - bytes) + 1;
  if (first >= own_end) return true;
  // The line feed of the last line that starts in the part.
  const std::size_t last_from = std::max(first, own_end - 1);
  const auto* last_end =
      static_cast<const char*>(std::memchr(bytes + last_from, '\n', n - last_from));
  if (last_end == nullptr) {
    if (!at_end) return false;
    lines = std::string_view(bytes + first, n - first);
  } else {
    lines = std::string_view(bytes + first, static_cast<std::size_t>(last_end - bytes) + 1 - first);
  }
  return true;
}

// Waits until the parts before p are counted; false when a thread gave up.
bool wait_for_turn(shared_reading& r, std::uint32_t p) {
  for (int spins = 0;; ++spins) {
    const std::uint32_t now = r.counted.load(std::memory_order_acquire);
    if ((now & GIVEN_UP) != 0) return false;
    if (now == p) return true;
    // The part before is nearly always a moment from done.
    if (spins < 4000) continue;
    r.counted.wait(now, std::memory_order_acquire);
  }
}

// Counts the part's QSOs into the bands as the line-by-line run would take
// them, noting its writes; `first` gets where each band's records of the part
// go. False when a band would go over MAX_LINE.
bool count_part(shared_reading& r, const part_sink& sink,
                std::array<std::uint32_t, BAND_COUNT>& first) {
  for (int b = 0; b < r.count; ++b)
    first[static_cast<std::size_t>(b)] = r.bands[static_cast<std::size_t>(b)].records;
  for (const part_qso& q : sink.qsos) {
    const std::uint32_t b = q.band_and_room & 0xFF;
    const std::size_t room = q.band_and_room >> 8;
    band_count& band = r.bands[b];
    if (band.pending + room > std::max(band.block, qso_sink::WRITE_BLOCK)) {
      band_write w{static_cast<int>(b), band.records, static_cast<std::uint32_t>(room), {}};
      for (int other = 0; other < r.count; ++other)
        w.held[static_cast<std::size_t>(other)] = r.bands[static_cast<std::size_t>(other)].records;
      r.read.writes.push_back(w);
      band.pending = 0;
      band.block = std::max(band.block, room);
    }
    // Past MAX_LINE the run's reader forgets what it has written.
    if (band.records == MAX_LINE) return false;
    band.pending += record_length(q.record) + 2;
    ++band.records;
  }
  skipped_qsos& skipped = r.read.skipped;
  skipped.no_call += sink.skipped.no_call;
  skipped.unknown_band += sink.skipped.unknown_band;
  skipped.cut_short += sink.skipped.cut_short;
  return true;
}

void place(shared_reading& r, const part_sink& sink, std::array<std::uint32_t, BAND_COUNT> at) {
  for (const part_qso& q : sink.qsos) {
    const std::uint32_t b = q.band_and_room & 0xFF;
    r.places[b][at[b]++] = q.record;
  }
}

void read_parts(shared_reading& r, part_room& room) noexcept {
  try {
    for (;;) {
      const std::uint32_t p = r.next_part.fetch_add(1);
      if (p >= r.parts || given_up(r)) return;
      std::string_view lines;
      if (!cut_part(r, p, room.text, lines)) return give_up(r);
      room.sink.qsos.clear();
      room.sink.skipped = {};
      if (!r.format.read_lines(lines, room.sink) || room.sink.refused) return give_up(r);
      if (!wait_for_turn(r, p)) return;
      std::array<std::uint32_t, BAND_COUNT> first{};
      if (!count_part(r, room.sink, first)) return give_up(r);
      r.counted.fetch_add(1, std::memory_order_release);
      r.counted.notify_all();
      place(r, room.sink, first);
    }
  } catch (...) {
    // Memory ran out: the run's own reader tries without threads.
    give_up(r);
  }
}

}  // namespace

int part_helpers_for(std::uint64_t size) {
  const std::uint64_t parts = size / PART;
  const unsigned cores = std::thread::hardware_concurrency();
  const std::uint64_t spare = cores > 1 ? cores - 1 : 0;
  return static_cast<int>(std::min<std::uint64_t>({3, spare, parts / 8}));
}

bool read_in_parts(input_file& log, const log_format& format, bool by_mode,
                   std::array<band_file, BAND_COUNT>& bands, int count, int helpers,
                   parts_read& read) {
  std::uint64_t size = 0;
  if (format.read_lines == nullptr || !input_size(log, size)) return false;
  shared_reading r{log, size, format, by_mode, count, static_cast<std::uint32_t>(size / PART + 1),
                   {},  {},   {},     {},      read};
  std::vector<part_room> rooms;
  std::vector<std::thread> threads;
  try {
    for (int b = 0; b < count; ++b) {
      band_file& band = bands[static_cast<std::size_t>(b)];
      band.records.reserve(MAX_LINE);
      r.places[static_cast<std::size_t>(b)] = band.records.data();
    }
    // All taken here, so that the helpers' memory comes and goes with the run's.
    rooms.resize(static_cast<std::size_t>(helpers) + 1, part_room{{}, {format.key, by_mode}});
    for (part_room& room : rooms) {
      room.text.resize(PART + REACH + 1);
      room.sink.qsos.reserve(PART / 48);
    }
    for (int h = 0; h < helpers; ++h)
      threads.emplace_back(read_parts, std::ref(r),
                           std::ref(rooms[static_cast<std::size_t>(h) + 1]));
  } catch (const std::system_error&) {
    // Fewer helpers, or none.
  } catch (const std::bad_alloc&) {
    give_up(r);
  }
  if (!given_up(r)) read_parts(r, rooms[0]);
  for (std::thread& t : threads) t.join();
  if (given_up(r)) {
    for (int b = 0; b < count; ++b) bands[static_cast<std::size_t>(b)].records.release();
    read = {};
    return false;
  }
  for (int b = 0; b < count; ++b) {
    band_file& band = bands[static_cast<std::size_t>(b)];
    const band_count& counted = r.bands[static_cast<std::size_t>(b)];
    band.records.set_size(counted.records);
    band.lines = static_cast<std::int32_t>(counted.records);
    band.pending = counted.pending;
    band.block = counted.block;
  }
  return true;
}
