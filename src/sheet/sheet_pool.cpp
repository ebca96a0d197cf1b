#include "sheet/sheet_pool.h"

#include <algorithm>
#include <new>
#include <utility>

namespace {

// What the sheets put together or under way and not yet written may hold in
// all, beside the bands' records, so that a run stays within 4 MiB: a full
// band's sheet takes 16 bytes an entry while its records are ordered.
constexpr std::size_t SHEET_MEMORY = 2750 * 1024;
constexpr std::size_t FULL_SHEET = 16 * MAX_LINE;

}  // namespace

int sheet_helpers_for(std::size_t entries) {
  // Below this a thread costs more to start than it saves.
  constexpr std::size_t WORTH_A_THREAD = TARVIK_SHEET_HELPER_ENTRIES;
  constexpr std::size_t MOST = 5;
  // The crew the pool works with has no more threads than there are cores.
  return static_cast<int>(std::min(MOST, entries / WORTH_A_THREAD));
}

sheet_pool::sheet_pool(std::array<band_file, BAND_COUNT>& bands, int count,
                       const sheet_layout& layout, crew& threads, int helpers, preparer prepare)
    : bands_(bands), layout_(layout), prepare_(prepare), threads_(threads) {
  helpers = std::min(helpers, threads.size());
  if (helpers <= 0) return;
  try {
    for (int b = 0; b < count; ++b)
      if (can_prepare_sheet(bands[static_cast<std::size_t>(b)])) {
        queue_.push_back(b);
        slots_[static_cast<std::size_t>(b)].now = state::waiting;
      }
  } catch (const std::bad_alloc&) {
    // The bands no one takes are built at their turn.
    for (slot& s : slots_) s.now = state::not_taken;
    queue_.clear();
    return;
  }
  std::size_t records = 0;
  for (int b = 0; b < count; ++b) records += bands[static_cast<std::size_t>(b)].records.size();
  const std::size_t budget = SHEET_MEMORY - std::min(SHEET_MEMORY, records * sizeof(entry_record));
  held_ = std::max<std::size_t>(2, budget / FULL_SHEET);
  helper_count_ = std::min({static_cast<std::size_t>(helpers), queue_.size(), held_});
  if (helper_count_ == 0) return;
  helping_ = true;
  threads.start(help_on, this);
}

sheet_pool::~sheet_pool() { stop(); }

void sheet_pool::stop() {
  {
    const std::lock_guard<std::mutex> locked(lock_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (helping_) threads_.finish();
  helping_ = false;
}

void sheet_pool::help_on(void* pool) { static_cast<sheet_pool*>(pool)->help(); }

void sheet_pool::help() {
  {
    // Of a larger crew, the helpers beyond the count go back at once.
    const std::lock_guard<std::mutex> locked(lock_);
    if (arrived_++ >= helper_count_) return;
  }
  for (;;) {
    int b;
    {
      std::unique_lock<std::mutex> locked(lock_);
      changed_.wait(locked, [&] { return stopping_ || next_ == queue_.size() || may_claim(); });
      if (stopping_ || next_ == queue_.size()) return;
      b = claim_next();
    }
    prepare(b);
  }
}

bool sheet_pool::may_claim() const { return next_ < released_ + held_; }

int sheet_pool::claim_next() {
  const int b = queue_[next_++];
  slot& s = slots_[static_cast<std::size_t>(b)];
  s.now = state::working;
  // A sheet written before leaves its buffer, its pages already touched.
  if (!free_texts_.empty()) {
    s.sheet.text = std::move(free_texts_.back());
    free_texts_.pop_back();
  }
  return b;
}

void sheet_pool::prepare(int b) {
  slot& s = slots_[static_cast<std::size_t>(b)];
  bool done = true;
  try {
    prepare_(bands_[static_cast<std::size_t>(b)], layout_, s.sheet);
  } catch (...) {
    // The run builds this one at its turn, and says so if memory is still short.
    done = false;
  }
  {
    const std::lock_guard<std::mutex> locked(lock_);
    s.now = done ? state::ready : state::failed;
  }
  changed_.notify_all();
}

std::int16_t sheet_pool::build(int b, sheet_carry& carry, sheet_workspace& work) {
  band_file& band = bands_[static_cast<std::size_t>(b)];
  const prepared_sheet* ready = wait_for(b);
  if (slots_[static_cast<std::size_t>(b)].now == state::failed) go_alone();
  // A sheet whose first station opens no group takes its lines from the carry.
  const std::int16_t stations = ready != nullptr && ready->opened_first
                                    ? write_prepared_sheet(band, *ready, carry)
                                    : build_sheet(band, layout_, carry, work);
  release(b);
  return stations;
}

const prepared_sheet* sheet_pool::wait_for(int b) {
  slot& s = slots_[static_cast<std::size_t>(b)];
  std::unique_lock<std::mutex> locked(lock_);
  if (s.now == state::not_taken || helper_count_ == 0) return nullptr;
  // Rather than wait, the run puts the next sheet no one took together itself.
  const auto finished = [&] { return s.now == state::ready || s.now == state::failed; };
  while (!finished()) {
    if (next_ < queue_.size() && may_claim()) {
      const int c = claim_next();
      locked.unlock();
      prepare(c);
      locked.lock();
    } else {
      changed_.wait(locked);
    }
  }
  return s.now == state::ready ? &s.sheet : nullptr;
}

void sheet_pool::go_alone() {
  stop();
  threads_.stop();
  helper_count_ = 0;
  for (slot& s : slots_) {
    s.now = state::not_taken;
    s.sheet = prepared_sheet{};
  }
  free_texts_.clear();
  free_texts_.shrink_to_fit();
}

void sheet_pool::release(int b) {
  slot& s = slots_[static_cast<std::size_t>(b)];
  {
    const std::lock_guard<std::mutex> locked(lock_);
    if (s.now == state::not_taken) return;
    ++released_;
    free_texts_.push_back(std::move(s.sheet.text));
  }
  changed_.notify_all();
}
