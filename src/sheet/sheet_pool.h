#pragma once

#include <array>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "base/band_file.h"
#include "base/band_table.h"
#include "base/crew.h"
#include "sheet/sheet_builder.h"

// Helpers that put the sheets of later bands together in memory while
// the run writes the earlier ones, band by band in order as ever, so that
// whatever a failure leaves is what it would leave without them. A helper
// only reads its band and orders the band's records; every file is written
// by the run itself.
class sheet_pool {
 public:
  // Puts up to `helpers` of the crew to work on the bands prepare_sheet
  // takes; fewer where the crew has fewer.
  // `prepare` puts a sheet together as prepare_sheet does: tests put a
  // failure in its place.
  using preparer = void (*)(band_file&, const sheet_layout&, prepared_sheet&);
  sheet_pool(std::array<band_file, BAND_COUNT>& bands, int count, const sheet_layout& layout,
             crew& threads, int helpers, preparer prepare = prepare_sheet);
  ~sheet_pool();
  sheet_pool(const sheet_pool&) = delete;
  sheet_pool& operator=(const sheet_pool&) = delete;

  // Lets the helpers go back to the crew.
  void stop();

  // Writes band b's sheet as build_sheet does, from what a helper put
  // together where it could; bands go in order. Ends the run as
  // build_sheet does.
  std::int16_t build(int b, sheet_carry& carry, sheet_workspace& work);

 private:
  // Band b's sheet as a helper put it together, once it is; null when no
  // helper takes the band or one could not finish it.
  const prepared_sheet* wait_for(int b);

  // Band b is written: its sheet's memory may go, and a helper may take a
  // band further on.
  void release(int b);

  // After a sheet could not be put together for want of memory: the helpers
  // end and every sheet held goes, so that the run builds the rest alone in
  // the memory a run without helpers has.
  void go_alone();

  enum class state { not_taken, waiting, working, ready, failed };
  struct slot {
    state now = state::not_taken;
    prepared_sheet sheet;
  };

  static void help_on(void* pool);
  void help();
  // Whether the next band of the queue may be taken without holding more
  // sheets than the bound; under the lock.
  bool may_claim() const;
  // Takes the next band of the queue, under the lock; gives its row.
  int claim_next();
  // Puts band b's sheet together and says so.
  void prepare(int b);

  std::array<band_file, BAND_COUNT>& bands_;
  const sheet_layout layout_;
  const preparer prepare_;
  std::array<slot, BAND_COUNT> slots_;
  std::vector<int> queue_;        // the bands the helpers take, in band order
  std::size_t next_ = 0;          // first of `queue_` no helper has taken yet
  std::size_t released_ = 0;      // how many of `queue_` the run has written
  std::size_t helper_count_ = 0;  // as many as work on sheets
  std::size_t held_ = 0;          // sheets not yet written, at most
  std::size_t arrived_ = 0;       // of the crew, as many as came to help
  bool stopping_ = false;
  std::mutex lock_;
  std::condition_variable changed_;
  std::vector<text_buffer> free_texts_;  // of sheets written
  crew& threads_;
  bool helping_ = false;  // the crew works here
};

// How many helpers pay for a run whose bands hold `entries` entries in all,
// as far as the crew has them.
int sheet_helpers_for(std::size_t entries);
