#include "platform/path.h"

// A drive letter's colon ends a component too: C:LOG names LOG on drive C.
bool is_path_separator(char byte) { return byte == '/' || byte == '\\' || byte == ':'; }

char path_separator() { return '\\'; }
