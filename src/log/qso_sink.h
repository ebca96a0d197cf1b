#pragma once

#include <array>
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
#include "log/timed_qsos.h"

// A QSO's mode is its word as the log writes it ("CW", "SSB", "FT8"), empty
// where it has none: modes are told apart by the whole word.

// QSOs of the log that reach no sheet, by why.
struct skipped_qsos {
  std::int32_t no_call = 0;
  std::int32_t unknown_band = 0;  // none of the twelve, or no band at all
  std::int32_t cut_short = 0;     // the record ends before its fields do
  std::int32_t damaged = 0;       // a saved QSO whose field is past its room or table
  // Wider than its parts: a saved file may count far more QSOs than it holds.
  std::int64_t total() const { return std::int64_t{no_call} + unknown_band + cut_short + damaged; }
};

// Room for the entry of `call` and `mode`: the blank and the mode (a byte at
// least) and the eight bytes a short key is written with; the line end fits
// in what a short key leaves.
inline std::size_t entry_room(std::string_view call, std::string_view mode) {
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

// The entry of any call, made by the rule, with its mode's word if any.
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

// Where a log's reader hands its QSOs: each goes to its band as a call key
// (with a blank and the mode's word when the run counts modes apart), held
// in memory for the band's sheet.
struct qso_sink {
  band_set bands;
  key_rule keyed_by;
  bool by_mode;
  skipped_qsos skipped;
  // QSOs whose call a reader had to guess at, as it stood where the log's
  // like lines keep none.
  std::int32_t calls_guessed = 0;
  // Whether an entry may hold a byte below a blank or a DEL, so that the bands
  // are worth looking at for binary bytes.
  bool control_bytes = false;
  // Null unless the run names its duplicates.
  qso_places* places = nullptr;
  // Set when the logs are checked against each other: every QSO goes there,
  // with the time the reader noted, and no band file is written.
  timed_qsos* checked = nullptr;
  qso_when when = {};

  // Whether the reader is to note each QSO's time before it hands it in.
  bool timed() const { return checked != nullptr; }
  void note_when(std::string_view date, std::string_view time) { when = {date, time}; }

  // `band` is a row of the band table the log's format knows; `mode` the
  // mode's word, empty for none. Inlined: left to itself the compiler calls
  // it, once a QSO.
  [[gnu::always_inline]] void take(int band, std::string_view call, std::string_view mode) {
    if (checked != nullptr) return checked->add(band, call, mode, when);
    band_file& to = bands[band];
    if (places != nullptr) places->note(band);
    if (!by_mode) mode = {};
    entry_record r;
    std::size_t size;
    if (short_entry_record(keyed_by, call, mode, r, size)) {
      control_bytes |= may_hold_control_byte(r);
      return add_record(to, r);
    }
    add_ruled(to, call, mode);
  }
  // As take, for a QSO that may lack its call or name no band the format
  // knows, or whose call holds a blank, a line end or a Ctrl-Z: such a QSO is
  // counted as skipped instead. The ASCII letters of its call and its mode
  // are upper-cased: the exports that offer their QSOs keep no case in them.
  void offer(int band, std::string_view call, std::string_view mode);

 private:
  // The entry of a call short_entry_record does not take. Out of line, so that
  // take keeps the frame of a leaf for nearly every QSO.
  void add_ruled(band_file& band, std::string_view call, std::string_view mode);
};
