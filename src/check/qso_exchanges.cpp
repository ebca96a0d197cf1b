/*
 * Interns exchange texts and appends each QSO's figures to parallel columns.
 */
#include "check/qso_exchanges.h"

namespace {

std::uint32_t interned(qso_exchanges& into, std::string_view text) {
  // The id is the size before the append, so the text lands there.
  const auto [at, fresh] =
      into.text_at.try_emplace(std::string(text), static_cast<std::uint32_t>(into.texts.size()));
  if (fresh) into.texts.emplace_back(text);
  return at->second;
}

}  // namespace

void qso_exchanges::add(const qso_details& details) {
  sent.push_back(interned(*this, details.sent));
  received.push_back(interned(*this, details.received));
  khz.push_back(details.khz);
}
