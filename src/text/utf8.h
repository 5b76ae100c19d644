// UTF-8, read and written one character at a time.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kontur {

// One character at the start of a text: its bytes and its code point, or a
// code point of -1 for a byte that starts no well-formed character (a stray
// continuation byte, a sequence cut short or broken, an overlong form, a
// surrogate, a value beyond U+10FFFF), which then counts as one byte.
struct Utf8Character {
    std::size_t length = 1;
    long code_point = -1;
};
// text must not be empty.
Utf8Character decode_utf8(std::string_view text);

// Appends the UTF-8 form of a code point below U+10000.
void append_utf8(std::string& out, char32_t code_point);

}  // namespace kontur
