#pragma once

// The exchanges and frequencies of a log's QSOs, kept beside its timed QSOs
// only for a check that scores a contest: the plain check holds none of it.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "log/qso.h"

struct qso_exchanges {
  // Each exchange text once: a log sends the same one all contest long, and
  // many stations send it the same.
  std::vector<std::string> texts;
  std::unordered_map<std::string, std::uint32_t> text_at;
  // Of each QSO, in the order of its log's timed QSOs.
  std::vector<std::uint32_t> sent, received;  // in `texts`
  std::vector<std::int64_t> khz;              // 0 where the log gives none

  void add(const qso_details& details);
  std::string_view sent_of(std::size_t qso) const { return texts[sent[qso]]; }
  std::string_view received_of(std::size_t qso) const { return texts[received[qso]]; }
};
