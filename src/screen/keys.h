// Key strings in the PC convention: a printable key is its one code page 437
// character; Enter, Backspace, Escape and Tab are their control codes; a key
// without a character is code 0 followed by its PC scan code.
#pragma once

#include <string>
#include <string_view>

namespace kontur {

inline constexpr const char* KEY_ENTER = "\r";
inline constexpr const char* KEY_BACKSPACE = "\b";
inline constexpr const char* KEY_ESCAPE = "\x1b";
inline constexpr const char* KEY_TAB = "\t";

// A key without a character.
std::string scan_code_key(unsigned char scan_code);

// The key of a name: Enter, Backspace, Escape, Tab, Space, Up, Down, Left,
// Right, Home, End, PageUp, PageDown, Insert, Delete, F1 .. F12, or one
// character (UTF-8, mapped to code page 437). "" for an unknown name.
std::string key_from_name(std::string_view name);

}  // namespace kontur
