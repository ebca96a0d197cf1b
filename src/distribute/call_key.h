#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// A call key is how a call sign is stored in a band file: reversed, so that
// sorting keys groups the stations by the last character of their call.
// Each transform below, applied to a key, gives the call sign back.

// Reverses the bytes in place; CCC-type logs key their calls this way.
std::string& reverse_string(std::string& text);
void reverse_bytes(char* text, std::size_t size);

// zLog-type key: the part before the slash reversed, one slash, then the first
// suffix as it stands; whatever follows a second slash is dropped. Works in
// place and never grows the text. Gives the new length.
std::size_t separate_pot(char* call, std::size_t size);

// separate_pot of `call` written to `out`; gives the length written. `out`
// must have room for call.size() + 8 bytes: a short call goes out as one
// eight-byte store, whatever stands behind it is scratch.
std::size_t separate_pot_copy(std::string_view call, char* out);
std::string& separate_pot(std::string& call);
