// Test support: pictures to compare with. A blank graphics screen, pixel
// counts, and glyph text drawn alone on a blank screen with the built font,
// which is what a part of a page must look like where that text stands.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/session.h"

namespace kontur::testing {

using Pixels = std::vector<std::uint8_t>;

// A screen in graphics mode with nothing drawn and an empty keyboard.
struct BlankScreen {
    BlankScreen();
    Screen& screen() { return s.screen; }
    Pixels picture() const;
    ScriptedScreen s{""};
};

// A copy of the whole picture, row by row.
Pixels picture_of(const Screen& screen);

// How many pixels hold the attribute.
int count_attribute(const Pixels& pixels, int attribute);
int count_attribute(const Screen& screen, int attribute);
// How many pixels hold anything but attribute 0.
int count_drawn(const Pixels& pixels);
int count_drawn(const Screen& screen);

// One line of glyph text: the pen starts at (x, y), background 0.
struct GlyphLine {
    float x, y;
    std::string text;
    bool underline = false;
};

// The lines drawn with the built font on a blank screen.
Pixels glyph_lines_alone(const std::vector<GlyphLine>& lines);

// A picture in which a misplaced or miscoloured pixel shows: neighbouring
// pixels differ, some attributes have their high bits set (only the low four
// count), and the 16 palette entries are distinct.
struct PatternedPicture {
    PatternedPicture();
    Frame frame() const { return {pixels.data(), &palette, true}; }
    Pixels pixels;
    Palette palette{};
};

}  // namespace kontur::testing
