#pragma once

#include <array>
#include <cassert>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/band_file.h"
#include "base/band_set.h"
#include "base/band_table.h"
#include "base/byte_words.h"
#include "base/call_key.h"
#include "base/qso_place.h"
#include "log/qso.h"
#include "log/skipped_qsos.h"

// A QSO's mode is its name as the log writes it ("CW", "SSB", "FT8"), empty
// where it has none: modes are told apart by the whole name.

// The most bytes the entry of `call` and `mode` is made in: the call, the
// blank and the mode (a byte at least), and the eight bytes a short key is
// made with.
inline std::size_t entry_size_at_most(std::string_view call, std::string_view mode) {
  return call.size() + 9 + (mode.size() > 1 ? mode.size() : 1);
}

// The entry of a call of one to eight bytes straight as a record, its key
// made in a word: the call reversed, or, by the portable-suffix rule, the part
// before its one slash reversed and the rest as it stands. Nearly every QSO of
// a log. False for any other call (a longer one, two slashes, a slash first).
// `size` gets the entry's length. Inlined into take, which asks it once a QSO.
[[gnu::always_inline]] inline bool short_entry_record(key_rule rule, std::string_view call,
                                                      std::string_view mode, entry_record& r,
                                                      std::size_t& size) {
  const std::size_t n = call.size();
  if (n - 1 >= 8 || (!mode.empty() && n + 1 + mode.size() > RECORD_TEXT)) return false;
  std::uint64_t key;
  if (!word_key(rule, byte_words::gather(call.data(), n), n, key)) return false;
  r = short_key_record(key, n, mode, size);
  return true;
}

// The entry of any call, made by the rule, with its mode's name if any.
class ruled_entry {
 public:
  ruled_entry(key_rule rule, std::string_view call, std::string_view mode);
  ruled_entry(const ruled_entry&) = delete;
  ruled_entry& operator=(const ruled_entry&) = delete;
  std::string_view text() const { return {entry_, size_}; }

 private:
  char small_[64];
  std::string large_;
  char* entry_ = small_;
  std::size_t size_ = 0;
};

// What every sink counts besides the QSOs it takes.
struct qso_tally {
  skipped_qsos skipped;
  // QSOs whose call a reader had to guess at, as it stood where the log's
  // like lines keep none.
  std::int32_t calls_guessed = 0;
};

// A reader is one template over its sink, made for the two below: the sheets'
// sink, known to the compiler, so that the hot loops of the column logs pay
// for nothing they do not read; and any other taker of whole QSOs behind
// this interface (the check of a contest's logs, the tests).
struct qso_receiver : qso_tally {
  static constexpr bool WANTS_DETAILS = true;
  virtual void take(const qso& q) = 0;

 protected:
  qso_receiver() = default;
  qso_receiver(const qso_receiver&) = default;
  qso_receiver& operator=(const qso_receiver&) = default;
  ~qso_receiver() = default;
};

// Where the QSOs of a sheet go: each to its band as a call key (with a blank
// and the mode's name when the run counts modes apart), held in memory for
// the band's sheet.
struct sheet_sink : qso_tally {
  static constexpr bool WANTS_DETAILS = false;

  sheet_sink(band_set of, key_rule rule, bool modes_apart, qso_places* noted = nullptr)
      : bands(of), keyed_by(rule), by_mode(modes_apart), places(noted) {}

  band_set bands;
  key_rule keyed_by;
  bool by_mode;
  // Null unless the run names its duplicates.
  qso_places* places;
  // Whether an entry may hold a byte below a blank or a DEL, so that the bands
  // are worth looking at for binary bytes.
  bool control_bytes = false;

  // `q.band` is a row of the band table the log's format knows. Inlined:
  // left to itself the compiler calls it, once a QSO.
  [[gnu::always_inline]] void take(const qso& q) {
    assert(q.band >= 0 && q.band < bands.count());
    band_file& to = bands[q.band];
    if (places != nullptr) places->note(q.band, q.place);
    const std::string_view mode = by_mode ? q.mode : std::string_view();
    entry_record r;
    std::size_t size;
    if (short_entry_record(keyed_by, q.call, mode, r, size)) {
      control_bytes |= may_hold_control_byte(r);
      return add_record(to, r);
    }
    add_ruled(to, q.call, mode);
  }

 private:
  // The entry of a call short_entry_record does not take. Out of line, so that
  // take keeps the frame of a leaf for nearly every QSO.
  void add_ruled(band_file& file, std::string_view call, std::string_view mode);
};

// What offer does with a QSO.
enum class screening { take, take_upper_cased, skip };

// Counts a QSO that may not be taken as skipped, names it while the tally
// has room, and says so.
screening screen(const qso& q, skipped_qsos& skipped);

// The QSO with the ASCII letters of its call and mode upper-cased, spelt out
// in `call` and `mode`.
qso upper_cased(const qso& q, std::string& call, std::string& mode);

// A reader hands in each QSO in one of two ways:
// - sink.take(q) screens nothing: `q.band` must be a row of the band table,
//   and the call goes on the sheet as it stands, even empty. Right for the
//   column logs, zLog and CCC, whose line already places the band and whose
//   call is a token, so holds no blank or line end; their lines with no call
//   have always been empty keys.
// - offer(sink, q) screens first: an empty call, or one holding a blank, a
//   tab, a line end or a Ctrl-Z, counts as skipped with no call, NO_BAND as
//   skipped on an unknown band (named by its frequency, else `band_text`); the rest is taken with
//   the ASCII letters of call and mode upper-cased. Right for every other export, whose fields
//   another program wrote and may be empty, in any case, or on a band this
//   program has no sheet for.
template <class Sink>
void offer(Sink& sink, const qso& q) {
  switch (screen(q, sink.skipped)) {
    case screening::take:
      return sink.take(q);
    case screening::take_upper_cased: {
      std::string call;
      std::string mode;
      return sink.take(upper_cased(q, call, mode));
    }
    case screening::skip:
      return;
  }
}
