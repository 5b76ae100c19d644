// The 8 x 16 glyphs of the text grid, one per code page 437 code: 16 rows,
// bit 7 of a row byte is the leftmost pixel. Generated at build time from a
// console font; a character the font lacks is an empty cell.
#pragma once

#include <array>
#include <cstdint>

namespace kontur {

using TextGlyph = std::array<std::uint8_t, 16>;
extern const std::array<TextGlyph, 256> TEXT_FONT;

}  // namespace kontur
