#pragma once

// Whether `byte` separates the components of a path on this platform.
bool is_path_separator(char byte);

// The separator this platform writes between a folder and a name in it.
char path_separator();
