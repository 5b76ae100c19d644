// Reading back text that draw_text wrote with the glyph font: the values
// panel's numbers, the captions, the labels, as the picture shows them.
#pragma once

#include <cstdint>
#include <string>

namespace kontur::testing {

// The length characters drawn from the top-left corner (x, y) on the 6-pixel
// pitch, each cell matched against the built font's glyphs over attribute 0:
// an empty cell reads as a blank, a cell that shows no glyph as '#'.
std::string read_glyph_text(const std::uint8_t* pixels, int x, int y, int length);

}  // namespace kontur::testing
