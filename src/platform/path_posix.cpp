#include "platform/path.h"

bool is_path_separator(char byte) { return byte == '/'; }
