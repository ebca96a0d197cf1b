#pragma once

// A path as the run names its files, in bytes that may be Shift_JIS.

#include <cstddef>
#include <string>
#include <string_view>

// Where the last component of a path starts: behind the last separator that is
// not the second byte of a two-byte character.
std::size_t last_component(std::string_view path);

// Where the extension of the path's last component starts: at its last '.',
// even where that dot begins the name; the path's size where it has none.
std::size_t extension_start(std::string_view path);

// Whether the path's extension is `extension` ("." and letters), case aside.
bool extension_is(std::string_view path, std::string_view extension);

// `name` in the folder `dir`, with a separator between them unless `dir`
// ends in one (a 0x5C that is the second byte of a character is none).
std::string path_in(const std::string& dir, std::string_view name);
