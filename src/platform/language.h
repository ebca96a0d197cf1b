#pragma once

#include <string>

// The language the user reads, as the start of its locale name ("ja_JP.UTF-8",
// "ja-JP", "en_GB", "C"): on POSIX the locale of messages, from LC_ALL, else
// LC_MESSAGES, else LANG, the first that is set and not empty; on Windows the
// user's language of the user interface. Empty when nothing says.
std::string user_language();
