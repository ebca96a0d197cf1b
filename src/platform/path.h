#pragma once

// Whether `byte` separates the components of a path on this platform.
bool is_path_separator(char byte);
