/*
 * Looks the locale up in the environment at each call, keeping no state.
 */
#include <cstdlib>

#include "platform/language.h"

std::string user_language() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* const value = std::getenv(name);
    if (value != nullptr && value[0] != '\0') return value;
  }
  return {};
}
