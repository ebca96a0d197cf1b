#pragma once

// QSOs of the log that reach no sheet: how many, why, and the first few of
// them (every one, when asked) by where they stand and what was read, so
// that the operator can find each and mend the log.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// How many skipped QSOs a warning names when not asked for every one.
inline constexpr std::size_t SKIPPED_NAMED = 3;
// The most bytes of a field kept to show what was read: a longer one is cut
// there, so that a QSO named costs little however its log is damaged.
inline constexpr std::size_t SKIPPED_TEXT_HOLD = 20;

// One skipped QSO, or a run of saved QSOs a file's count promises and the
// file does not hold, as a warning names it.
struct skipped_qso {
  std::int64_t place;    // as a QSO's: its line in a text log, its number in a saved file
  std::int64_t through;  // the last of the run; `place` for one QSO
  std::string what;      // what was read, as the warning words it
};

struct skipped_qsos {
  std::int32_t no_call = 0;
  std::int32_t unknown_band = 0;  // none of the twelve, or no band at all
  std::int32_t cut_short = 0;     // the record ends before its fields do
  std::int32_t damaged = 0;       // a saved QSO whose field is past its room or table
  // Keep every skipped QSO, not only the first SKIPPED_NAMED.
  bool name_every = false;
  // The places are numbers of QSOs in a saved file, not lines.
  bool numbered = false;
  std::vector<skipped_qso> named = {};
  // Wider than its parts: a saved file may count far more QSOs than it holds.
  std::int64_t total() const { return std::int64_t{no_call} + unknown_band + cut_short + damaged; }
};

// Whether `call` is no call: empty, or holding a byte that would split the
// key from itself on the sheet (a blank, a tab) or cut the band file's line
// (a line end, a Ctrl-Z).
bool is_no_call(std::string_view call);

// Each counts one skipped QSO at `place`, and names it while there is room.
// Out of line and cold: the readers' loops only branch to them.
[[gnu::cold]] [[gnu::noinline]] void skip_no_call(skipped_qsos& s, std::int64_t place,
                                                  std::string_view call);
// On no band: `khz` where the QSO gives its frequency (0 where not), else
// `band` as the log writes it.
[[gnu::cold]] [[gnu::noinline]] void skip_band(skipped_qsos& s, std::int64_t place,
                                               std::int64_t khz, std::string_view band);
// On no band by a column log's `line`, whose band ends in `column`.
[[gnu::cold]] [[gnu::noinline]] void skip_band_column(skipped_qsos& s, std::int64_t place,
                                                      std::string_view line, std::size_t column);
// On no band by a saved QSO's band index.
[[gnu::cold]] [[gnu::noinline]] void skip_band_index(skipped_qsos& s, std::int64_t place,
                                                     unsigned index);
// A text's QSO line or record that ends before its fields do.
[[gnu::cold]] [[gnu::noinline]] void skip_cut_short(skipped_qsos& s, std::int64_t place,
                                                    std::string_view what);
// `count` saved QSOs from number `first` on that the file ends before; the
// tally only saturates, however far a file's count is off.
[[gnu::cold]] [[gnu::noinline]] void skip_missing(skipped_qsos& s, std::int64_t first,
                                                  std::uint64_t count);
// A QSO whose field is past its room or its table, `what` saying which.
[[gnu::cold]] [[gnu::noinline]] void skip_damaged(skipped_qsos& s, std::int64_t place,
                                                  std::string_view what);

// The option that names every skipped QSO.
inline constexpr std::string_view EVERY_SKIPPED_OPTION = "--skipped";

// The lines that name the skipped QSOs of the log shown as `log_name`, each
// indented under the warning that counts them: `NAME:LINE: what` for a text
// log, `NAME: QSO N: what` for a saved file; then, for those not named, how
// many and the option that names them.
std::string skipped_place_lines(const std::string& log_name, const skipped_qsos& s);
