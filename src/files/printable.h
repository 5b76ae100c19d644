// Text from outside (arguments, file names, input lines) as a message may
// show it: nothing in it can move the terminal's cursor, change its colours
// or start a new line.
#pragma once

#include <string>
#include <string_view>

namespace kontur {

// text with its control characters escaped: \n, \r, \t and \\ for those
// characters, \xHH for every other control character (C0, DEL, and the C1
// controls U+0080 to U+009F) and for every byte that is not part of valid
// UTF-8; \uXXXX for the invisible format characters that reorder or hide
// text (U+200B to U+200F, U+202A to U+202E, U+2066 to U+2069, U+FEFF).
// Everything else is kept as it is.
std::string printable(std::string_view text);

}  // namespace kontur
