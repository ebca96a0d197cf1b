#include "log/part_reading.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "log/part_sink.h"

// Every hand-off between the threads goes through one lock: a thread takes
// it to claim a part, to hand in the part it read, and to see whether its
// parts are counted, a few times per 32 KiB of log.

namespace {

// A part reads up to REACH bytes past its end to see its last line whole,
// but at first only FIRST_LOOK, which nearly every line ends within.
constexpr std::size_t PART = LOG_PART;
constexpr std::size_t REACH = 8 * 1024;
constexpr std::size_t FIRST_LOOK = 512;
constexpr char CTRL_Z = 0x1A;

// Parts a thread may have read but not yet placed, so that a part slow to
// read keeps the other threads waiting only once they have read this many more.
constexpr std::size_t SLOTS = 4;

struct part_slot {
  part_sink sink;
  std::uint32_t part = 0;
  bool in_use = false;   // by its own thread alone: read and not yet placed
  bool counted = false;  // under the lock: `first` is set
  std::array<std::uint32_t, BAND_COUNT> first{};  // where each band's records go
};

struct part_reader {
  // Never zeroed: the reads fault its pages in on the reader's own thread.
  std::unique_ptr<char[]> text;
  std::array<part_slot, SLOTS> slots;
};

struct shared_reading {
  shared_reading(input_file& log_file, std::uint64_t log_size, const log_format& log_format,
                 int band_count)
      : log(log_file),
        size(log_size),
        format(log_format),
        count(band_count),
        parts(static_cast<std::uint32_t>(log_size / PART + 1)) {}

  input_file& log;
  const std::uint64_t size;
  const log_format& format;
  const int count;
  const std::uint32_t parts;
  // Each place is filled by the thread of the part it belongs to, after
  // that part is counted; the count says which places are whose.
  std::array<entry_record*, BAND_COUNT> places{};

  std::mutex lock;
  // Parts were counted, or a thread gave up.
  std::condition_variable changed;
  // The rest under the lock.
  std::uint32_t next_part = 0;    // the next one no thread has claimed
  std::uint32_t next_count = 0;   // the next one to count, in log order
  std::vector<part_slot*> ready;  // by part: read, not yet counted
  std::array<std::uint32_t, BAND_COUNT> records{};
  skipped_qsos skipped;
  bool stopped = false;
};

// The whole lines that start in part p, read into `text` (PART + REACH + 1
// bytes). False when the part is not one to read apart: see read_in_parts.
bool cut_part(const shared_reading& r, std::uint32_t p, char* text, std::string_view& lines) {
  const std::uint64_t start = std::uint64_t{p} * PART;
  // The byte before the part tells whether a line starts right at its start.
  const std::uint64_t from = p == 0 ? 0 : start - 1;
  const auto own_end_at = static_cast<std::size_t>(start + PART - from);
  std::size_t asked = own_end_at + FIRST_LOOK;
  std::ptrdiff_t got = read_input_fully_at(r.log, from, text, asked);
  if (got < 0) return false;
  auto n = static_cast<std::size_t>(got);
  if (n == asked && std::memchr(text + own_end_at - 1, '\n', n - (own_end_at - 1)) == nullptr) {
    const std::size_t more = own_end_at + REACH - n;
    got = read_input_fully_at(r.log, from + n, text + n, more);
    if (got < 0) return false;
    n += static_cast<std::size_t>(got);
    asked += more;
  }
  const bool at_end = n < asked;
  // A log that grows or shrinks while it is read is left to the run's reader.
  if (from + n > r.size || (at_end && from + n != r.size)) return false;
  const char* const bytes = text;
  // Every byte of the log is in one part's own bytes: a Ctrl-Z anywhere is seen.
  const auto own_begin = static_cast<std::size_t>(start - from);
  const std::size_t own_end = std::min(n, own_end_at);
  if (own_begin < own_end && std::memchr(bytes + own_begin, CTRL_Z, own_end - own_begin) != nullptr)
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

// Reads part p into the slot's sink; false when it is not one to read apart.
bool read_part(const shared_reading& r, std::uint32_t p, char* text, part_slot& slot) {
  std::string_view lines;
  if (!cut_part(r, p, text, lines)) return false;
  slot.sink.clear();
  return r.format.read_lines(lines, slot.sink) && !slot.sink.refused;
}

// Under the lock: counts the part's QSOs into the bands, in log order, and
// says where its records go. False when a band would go over MAX_LINE, past
// which the run's own reader forgets what it has written.
bool count_part(shared_reading& r, part_slot& slot) {
  for (std::size_t b = 0; b < static_cast<std::size_t>(r.count); ++b) {
    slot.first[b] = r.records[b];
    const std::uint32_t got = slot.sink.records[b];
    if (r.records[b] + got > MAX_LINE) return false;
    r.records[b] += got;
  }
  r.skipped.no_call += slot.sink.skipped.no_call;
  r.skipped.unknown_band += slot.sink.skipped.unknown_band;
  r.skipped.cut_short += slot.sink.skipped.cut_short;
  slot.counted = true;
  return true;
}

// Under the lock: counts every part handed in that is next in log order.
bool count_ready(shared_reading& r) {
  bool any = false;
  while (r.next_count < r.parts && r.ready[r.next_count] != nullptr) {
    part_slot& slot = *r.ready[r.next_count];
    r.ready[r.next_count] = nullptr;
    if (!count_part(r, slot)) return false;
    ++r.next_count;
    any = true;
  }
  if (any) r.changed.notify_all();
  return true;
}

void give_up(shared_reading& r) {
  r.stopped = true;
  r.changed.notify_all();
}

// Out of the lock: the slot's records go to their places.
void place(shared_reading& r, part_slot& slot) {
  std::array<std::uint32_t, BAND_COUNT> at = slot.first;
  for (const part_qso& q : slot.sink.qsos) r.places[q.band][at[q.band]++] = q.record;
  slot.in_use = false;
}

// One thread's share: claims parts in turn, reads each into a slot of its
// own and hands it in, and places its parts once they are counted. It takes
// the lock once a part: to hand in the part it read, to see which of its
// parts are counted, and to claim the next. A thread claims a part only with
// a slot free for it, and hands it in before it waits for anything: so
// every part claimed is counted, unless a thread gives up, which wakes them
// all.
void read_parts(shared_reading& r, part_reader& reader) noexcept {
  try {
    part_slot* read = nullptr;  // the slot of the part just read
    for (;;) {
      std::array<part_slot*, SLOTS> counted{};
      std::size_t to_place = 0;
      part_slot* next = nullptr;  // free, or once its part is placed
      std::uint32_t p = 0;
      {
        std::unique_lock<std::mutex> locked(r.lock);
        if (read != nullptr) {
          r.ready[read->part] = read;
          if (!count_ready(r)) return give_up(r);
        }
        for (;;) {
          if (r.stopped) return;
          to_place = 0;
          next = nullptr;
          bool waiting = false;  // for a part of its own to be counted
          for (part_slot& slot : reader.slots) {
            if (slot.in_use && slot.counted) counted[to_place++] = &slot;
            if (slot.in_use && !slot.counted)
              waiting = true;
            else
              next = &slot;
          }
          if (r.next_part >= r.parts) {
            next = nullptr;
            if (to_place > 0 || !waiting) break;
          } else if (next != nullptr) {
            break;
          }
          r.changed.wait(locked);
        }
        if (next != nullptr) p = r.next_part++;
      }
      for (std::size_t i = 0; i < to_place; ++i) place(r, *counted[i]);
      read = nullptr;
      if (next == nullptr) {
        if (std::none_of(reader.slots.begin(), reader.slots.end(),
                         [](const part_slot& slot) { return slot.in_use; }))
          return;
        continue;
      }
      if (!read_part(r, p, reader.text.get(), *next)) {
        const std::lock_guard<std::mutex> locked(r.lock);
        return give_up(r);
      }
      next->part = p;
      next->in_use = true;
      next->counted = false;
      read = next;
    }
  } catch (...) {
    // Memory ran out: the run's own reader tries without threads.
    const std::lock_guard<std::mutex> locked(r.lock);
    give_up(r);
  }
}

struct part_job {
  shared_reading& reading;
  std::vector<part_reader>& readers;
  std::mutex lock = {};
  std::size_t next_reader = 1;  // the run's own thread has the first
};

void help_read(void* context) {
  auto& job = *static_cast<part_job*>(context);
  std::size_t mine;
  {
    const std::lock_guard<std::mutex> locked(job.lock);
    mine = job.next_reader++;
  }
  read_parts(job.reading, job.readers[mine]);
}

}  // namespace

int part_helpers_for(std::uint64_t size, int threads) {
  // Below eight parts a thread each costs more to start than it saves.
  const std::uint64_t worth = size / PART / 8;
  const std::uint64_t spare = threads > 1 ? static_cast<std::uint64_t>(threads - 1) : 0;
  return static_cast<int>(std::min<std::uint64_t>({5, spare, worth}));
}

bool read_in_parts(input_file& log, const log_format& format, bool by_mode,
                   std::array<band_file, BAND_COUNT>& bands, int count, crew& helpers,
                   skipped_qsos& skipped) {
  std::uint64_t size = 0;
  if (format.read_lines == nullptr || !input_size(log, size)) return false;
  shared_reading r(log, size, format, count);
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
    r.ready.assign(r.parts, nullptr);
    // All taken here, so that the helpers' memory comes and goes with the run's.
    readers = std::vector<part_reader>(static_cast<std::size_t>(helpers.size()) + 1);
    for (part_reader& reader : readers) {
      reader.text.reset(new char[PART + REACH + 1]);
      for (part_slot& slot : reader.slots) {
        slot.sink.key = format.key;
        slot.sink.by_mode = by_mode;
        slot.sink.qsos.reserve(PART / 48);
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
  if (r.stopped) {
    give_back();
    return false;
  }
  for (int b = 0; b < count; ++b) {
    band_file& band = bands[static_cast<std::size_t>(b)];
    const std::uint32_t records = r.records[static_cast<std::size_t>(b)];
    band.records.set_size(records);
    band.lines = static_cast<std::int32_t>(records);
  }
  skipped = r.skipped;
  return true;
}
