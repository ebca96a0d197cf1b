/*
 * Splits and joins paths at the slash alone; backslash and colon are ordinary bytes here.
 */
#include "platform/path.h"

bool is_path_separator(char byte) { return byte == '/'; }

char path_separator() { return '/'; }
