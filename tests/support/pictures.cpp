#include "support/pictures.h"

#include <algorithm>

namespace kontur::testing {

BlankScreen::BlankScreen() {
    s.screen.set_graphics_mode(true);
}

Pixels BlankScreen::picture() const {
    return picture_of(s.screen);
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
    for (const GlyphLine& line : lines) {
        float pen_x = line.x;
        draw_text(blank.screen(), built_font(), pen_x, line.y, line.underline ? 1.0f : 0.0f, 0,
                  line.text);
    }
    return blank.picture();
}

}  // namespace kontur::testing
