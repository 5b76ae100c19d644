/*
 * Turns screens into plain pixel vectors, so that tests can compare whole pictures with == or
 * count attributes in them. The Screen overloads copy the picture first and pass it to the vector
 * versions.
 */
#include "support/pictures.h"

#include <algorithm>

namespace kontur::testing {

BlankScreen::BlankScreen() {
    s.screen.set_graphics_mode(true);
}

Pixels BlankScreen::picture() const {
    return picture_of(s.screen);
}

PatternedPicture::PatternedPicture() : pixels(SCREEN_WIDTH * SCREEN_HEIGHT) {
    // The sum wraps at 256: x 30, y 5 gives 210 + 65 = 275, stored as 19.
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x)
            pixels[y * SCREEN_WIDTH + x] = static_cast<std::uint8_t>(x * 7 + y * 13);
    // Components stay within 0 to 63; green falls by one per entry, which alone keeps all 16
    // distinct.
    for (int i = 0; i < 16; ++i)
        palette[i] = {static_cast<std::uint8_t>(i * 4), static_cast<std::uint8_t>(63 - i),
                      static_cast<std::uint8_t>(i * 3 % 64)};
}

Pixels picture_of(const Screen& screen) {
    return {screen.pixels(), screen.pixels() + SCREEN_WIDTH * SCREEN_HEIGHT};
}

int count_attribute(const Pixels& pixels, int attribute) {
    return static_cast<int>(std::count(pixels.begin(), pixels.end(), attribute));
}

int count_attribute(const Screen& screen, int attribute) {
    return count_attribute(picture_of(screen), attribute);
}

int count_drawn(const Pixels& pixels) {
    return static_cast<int>(pixels.size()) - count_attribute(pixels, BLACK);
}

int count_drawn(const Screen& screen) {
    return count_drawn(picture_of(screen));
}

Pixels glyph_lines_alone(const std::vector<GlyphLine>& lines) {
    BlankScreen blank;
    // All lines share one screen, so a later line is drawn over an earlier one where they overlap.
    for (const GlyphLine& line : lines) {
        float pen_x = line.x;
        draw_text(blank.screen(), built_font(), pen_x, line.y, line.underline ? 1.0f : 0.0f, 0,
                  line.text);
    }
    return blank.picture();
}

}  // namespace kontur::testing
