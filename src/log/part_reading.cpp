#include "log/part_reading.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <thread>

#include "log/part_sink.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// A part reads up to REACH bytes past its end to see its last line whole.
constexpr std::size_t PART = LOG_PART;
constexpr std::size_t REACH = 8 * 1024;
constexpr char CTRL_Z = 0x1A;

// Parts a thread may hold read but not yet placed, so that a part slow to
// read holds up no other thread for long.
constexpr std::size_t ROOMS = 2;

// A band as the line-by-line run would have it after the parts counted.
struct band_count {
  std::uint32_t records = 0;
  std::size_t pending = 0;
  std::size_t block = 0;
};

struct part_room {
  part_sink sink;
  // Read by a thread that looks for the next part to count while the
  // room's own thread may be putting it to use again.
  std::atomic<std::uint32_t> part{0};
  bool held = false;                              // by its thread, from reading to placing
  std::atomic<bool> counted{false};               // `first` is set
  std::array<std::uint32_t, BAND_COUNT> first{};  // where each band's records go
};

struct part_reader {
  // Never zeroed: the reads fault its pages in on the reader's own thread.
  std::unique_ptr<char[]> text;
  std::array<part_room, ROOMS> rooms;
};

struct shared_reading {
  shared_reading(input_file& log_file, std::uint64_t log_size, const log_format& log_format,
                 bool by_mode_too, int band_count, parts_read& read_into)
      : log(log_file),
        size(log_size),
        format(log_format),
        by_mode(by_mode_too),
        count(band_count),
        parts(static_cast<std::uint32_t>(log_size / PART + 1)),
        read(read_into) {}

  input_file& log;
  std::uint64_t size;
  const log_format& format;
  bool by_mode;
  int count;
  std::uint32_t parts;
  parts_read& read;
  std::array<entry_record*, BAND_COUNT> places{};
  std::atomic<std::uint32_t> next_part{0};
  std::atomic<bool> stopped{false};
  // Goes up whenever parts are counted or a thread gives up: what a thread
  // that waits for its parts to be counted sleeps on, when it has to.
  std::atomic<std::uint32_t> progress{0};
  std::atomic<int> sleepers{0};
  std::mutex sleep_lock;
  std::condition_variable woken;

  // The parts read and not yet counted, at their number modulo the size.
  std::unique_ptr<std::atomic<part_room*>[]> ready;
  std::size_t ready_size = 0;
  std::atomic<std::uint32_t> next_count{0};
  // Taken by the one thread that counts; these are its alone.
  std::atomic<bool> counting{false};
  std::array<band_count, BAND_COUNT> bands{};
};

// Says that parts were counted, or a thread gave up, to any thread asleep.
void tell_progress(shared_reading& r) {
  r.progress.fetch_add(1);
  if (r.sleepers.load() == 0) return;
  { const std::lock_guard<std::mutex> hold(r.sleep_lock); }
  r.woken.notify_all();
}

// Sleeps until progress has moved on from `seen`.
void sleep_past(shared_reading& r, std::uint32_t seen) {
  r.sleepers.fetch_add(1);
  {
    std::unique_lock<std::mutex> hold(r.sleep_lock);
    r.woken.wait(hold, [&] { return r.progress.load() != seen; });
  }
  r.sleepers.fetch_sub(1);
}

void give_up(shared_reading& r) {
  r.stopped.store(true);
  tell_progress(r);
}

// A moment's pause in a wait that is nearly always short.
inline void pause_a_moment() {
#if defined(__SSE2__)
  _mm_pause();
#endif
}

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
bool cut_part(shared_reading& r, std::uint32_t p, char* text, std::string_view& lines) {
  const std::uint64_t start = std::uint64_t{p} * PART;
  // The byte before the part tells whether a line starts right at its start.
  const std::uint64_t from = p == 0 ? 0 : start - 1;
  const std::size_t asked = static_cast<std::size_t>(start + PART + REACH - from);
  const std::ptrdiff_t got = read_fully(r.log, from, text, asked);
  if (got < 0) return false;
  const auto n = static_cast<std::size_t>(got);
  const bool at_end = n < asked;
  // A log that grows or shrinks while it is read is left to the run's reader.
  if (from + n > r.size || (at_end && from + n != r.size)) return false;
  const char* const bytes = text;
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

// The writes the run would make within the part, for the bands whose reach
// says it would write them: one pass over the part's QSOs in order.
void note_writes(shared_reading& r, const part_room& room, std::array<bool, BAND_COUNT>& slow) {
  std::array<std::uint32_t, BAND_COUNT> held = room.first;
  for (const part_qso& q : room.sink.qsos) {
    const std::uint32_t b = q.band_and_room & 0xFF;
    if (slow[b]) {
      const std::size_t room_asked = q.band_and_room >> 8;
      band_count& band = r.bands[b];
      if (writes_before(band.pending, band.block, room_asked)) {
        r.read.writes.push_back({static_cast<int>(b), held[b], held});
        band.pending = 0;
        band.block = std::max(band.block, room_asked);
      }
      band.pending += record_length(q.record) + 2;
    }
    ++held[b];
  }
}

// Counts the part's QSOs into the bands as the line-by-line run would take
// them, noting its writes. False when a band would go over MAX_LINE.
bool count_part(shared_reading& r, part_room& room) {
  std::array<bool, BAND_COUNT> slow{};
  bool any_slow = false;
  for (int b = 0; b < r.count; ++b) {
    const auto i = static_cast<std::size_t>(b);
    band_count& band = r.bands[i];
    const part_band& got = room.sink.bands[i];
    room.first[i] = band.records;
    if (got.records == 0) continue;
    // Past MAX_LINE the run's reader forgets what it has written.
    if (band.records + got.records > MAX_LINE) return false;
    band.records += got.records;
    if (!writes_before(band.pending, band.block, got.reach))
      band.pending += got.bytes;
    else
      slow[i] = any_slow = true;
  }
  if (any_slow) note_writes(r, room, slow);
  skipped_qsos& skipped = r.read.skipped;
  skipped.no_call += room.sink.skipped.no_call;
  skipped.unknown_band += room.sink.skipped.unknown_band;
  skipped.cut_short += room.sink.skipped.cut_short;
  return true;
}

std::atomic<part_room*>& ready_slot(shared_reading& r, std::uint32_t part) {
  return r.ready[part % r.ready_size];
}

// Hands in a part read; whoever finds the next part to count among those
// handed in counts it and every one ready after it, in log order.
void hand_in(shared_reading& r, part_room& room) {
  room.counted.store(false, std::memory_order_relaxed);
  ready_slot(r, room.part.load(std::memory_order_relaxed)).store(&room, std::memory_order_release);
  for (;;) {
    if (r.counting.exchange(true, std::memory_order_acquire)) return;
    bool any = false;
    for (;;) {
      const std::uint32_t next = r.next_count.load(std::memory_order_relaxed);
      std::atomic<part_room*>& slot = ready_slot(r, next);
      part_room* const found = slot.load(std::memory_order_acquire);
      if (found == nullptr || found->part.load(std::memory_order_relaxed) != next) break;
      slot.store(nullptr, std::memory_order_relaxed);
      if (!count_part(r, *found)) {
        r.counting.store(false, std::memory_order_release);
        return give_up(r);
      }
      found->counted.store(true, std::memory_order_release);
      r.next_count.store(next + 1, std::memory_order_relaxed);
      any = true;
    }
    r.counting.store(false, std::memory_order_release);
    if (any) tell_progress(r);
    // A part handed in while this thread counted, by a thread that found
    // the counting taken, is counted now.
    const std::uint32_t next = r.next_count.load(std::memory_order_relaxed);
    const part_room* const found = ready_slot(r, next).load(std::memory_order_acquire);
    if (found == nullptr || found->part.load(std::memory_order_relaxed) != next) return;
  }
}

void place(shared_reading& r, part_room& room) {
  std::array<std::uint32_t, BAND_COUNT> at = room.first;
  for (const part_qso& q : room.sink.qsos) {
    const std::uint32_t b = q.band_and_room & 0xFF;
    r.places[b][at[b]++] = q.record;
  }
  room.held = false;
}

// Places the reader's parts that are counted, until one room at least is
// free, or, with `all`, every one. False when a thread gave up.
bool place_counted(shared_reading& r, part_reader& reader, bool all) {
  for (int spins = 0;; ++spins) {
    const std::uint32_t seen = r.progress.load();
    bool free = false, waiting = false;
    for (part_room& room : reader.rooms) {
      if (room.held && room.counted.load(std::memory_order_acquire)) place(r, room);
      if (!room.held)
        free = true;
      else
        waiting = true;
    }
    if (r.stopped.load()) return false;
    if (all ? !waiting : free) return true;
    if (spins < 200)
      pause_a_moment();
    else
      sleep_past(r, seen);
  }
}

void read_parts(shared_reading& r, part_reader& reader) noexcept {
  try {
    for (;;) {
      if (!place_counted(r, reader, false)) return;
      part_room* room = nullptr;
      for (part_room& candidate : reader.rooms)
        if (!candidate.held) room = &candidate;
      const std::uint32_t p = r.next_part.fetch_add(1);
      if (p >= r.parts) break;
      std::string_view lines;
      if (!cut_part(r, p, reader.text.get(), lines)) return give_up(r);
      room->sink.qsos.clear();
      room->sink.skipped = {};
      room->sink.bands = {};
      if (!r.format.read_lines(lines, room->sink) || room->sink.refused) return give_up(r);
      room->part.store(p, std::memory_order_relaxed);
      room->held = true;
      hand_in(r, *room);
    }
    place_counted(r, reader, true);
  } catch (...) {
    // Memory ran out: the run's own reader tries without threads.
    give_up(r);
  }
}

}  // namespace

int part_helpers_for(std::uint64_t size) {
  // Below eight parts a thread each costs more to start than it saves.
  const std::uint64_t worth = size / PART / 8;
  if (worth == 0) return 0;
  const unsigned cores = std::thread::hardware_concurrency();
  const std::uint64_t spare = cores > 1 ? cores - 1 : 0;
  return static_cast<int>(std::min<std::uint64_t>({5, spare, worth}));
}

namespace {

struct part_job {
  shared_reading& reading;
  std::vector<part_reader>& readers;
  std::atomic<std::size_t> next_reader{1};
};

void help_read(void* context) {
  auto& job = *static_cast<part_job*>(context);
  read_parts(job.reading, job.readers[job.next_reader.fetch_add(1)]);
}

}  // namespace

bool read_in_parts(input_file& log, const log_format& format, bool by_mode,
                   std::array<band_file, BAND_COUNT>& bands, int count, crew& helpers,
                   parts_read& read) {
  std::uint64_t size = 0;
  if (format.read_lines == nullptr || !input_size(log, size)) return false;
  shared_reading r(log, size, format, by_mode, count, read);
  std::vector<part_reader> readers;
  const auto give_back = [&] {
    for (int b = 0; b < count; ++b) bands[static_cast<std::size_t>(b)].records.release();
  };
  try {
    for (int b = 0; b < count; ++b) {
      band_file& band = bands[static_cast<std::size_t>(b)];
      band.records.reserve(MAX_LINE);
      r.places[static_cast<std::size_t>(b)] = band.records.data();
    }
    // All taken here, so that the helpers' memory comes and goes with the run's.
    readers = std::vector<part_reader>(static_cast<std::size_t>(helpers.size()) + 1);
    r.ready_size = readers.size() * ROOMS;
    r.ready.reset(new std::atomic<part_room*>[r.ready_size]);
    for (std::size_t i = 0; i < r.ready_size; ++i) r.ready[i].store(nullptr);
    for (part_reader& reader : readers) {
      reader.text.reset(new char[PART + REACH + 1]);
      for (part_room& room : reader.rooms) {
        room.sink.key = format.key;
        room.sink.by_mode = by_mode;
        room.sink.qsos.reserve(PART / 48);
      }
    }
  } catch (const std::bad_alloc&) {
    give_back();
    return false;
  }
  part_job job{r, readers};
  helpers.start(help_read, &job);
  read_parts(r, readers[0]);
  helpers.finish();
  if (r.stopped.load()) {
    give_back();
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
