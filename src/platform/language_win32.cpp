/*
 * Asks Windows for the interface language and narrows its locale name to bytes.
 */
#include <windows.h>

#include "platform/language.h"

std::string user_language() {
  wchar_t name[LOCALE_NAME_MAX_LENGTH];
  const LCID id = MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT);
  const int size = LCIDToLocaleName(id, name, LOCALE_NAME_MAX_LENGTH, 0);
  // size counts the closing null; 0, on failure, leaves this empty.
  std::string language;
  // Locale names are ASCII: "ja-JP", "en-US".
  for (int i = 0; i + 1 < size; ++i) language.push_back(static_cast<char>(name[i]));
  return language;
}
