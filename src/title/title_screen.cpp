// The title screen is built top to bottom, then the keyboard is emptied so
// that only a key pressed once the screen is complete leaves it.
#include "title/title_screen.h"

#include <array>
#include <string_view>

#include "banner/banner.h"
#include "model/version.h"
#include "palette/run_palette.h"
#include "title/example_figures.h"

namespace kontur {

namespace {

void draw_description(Screen& screen) {
    screen.set_text_colour(LIGHT_GREEN);
    screen.locate(8, 12);
    screen.print_text("Dieses  Programm berechnet alle  Tangierungsm\x94glichkeiten", true);
    screen.locate(9, 12);
    screen.print_text("zweier gegebener Kreise mit einem gegebenen dritten Kreis", true);
    const PixelRect& box = DESCRIPTION_BOX;
    screen.draw_box(box.left, box.top, box.right, box.bottom, LIGHT_CYAN);
}

struct BottomLine {
    float pen_x, pen_y;
    std::string_view text;
    bool followed_by_version = false;
};

// The lengths 13 (with a version of five characters), 14, 17 and 19 place the lines in the bottom
// corners: the third and fourth end on the last row, the fourth on the last column, and none
// reaches the credit box.
constexpr std::array<BottomLine, 4> BOTTOM_LINES = {{
    {BOTTOM_LEFT_LINES.left, BOTTOM_LEFT_LINES.top, "Version ", true},
    {BOTTOM_LEFT_LINES.left, BOTTOM_LEFT_LINES.top + BOTTOM_LINE_STEP, "Stand: 12/2026"},
    {BOTTOM_LEFT_LINES.left, BOTTOM_LEFT_LINES.top + 2 * BOTTOM_LINE_STEP, "Start: eine Taste"},
    {BOTTOM_RIGHT_LINE.left, BOTTOM_RIGHT_LINE.top, "Enter nimmt Wert an"},
}};

void draw_bottom_lines(Screen& screen, const GlyphFont& font) {
    const float underline = 0, background = 0;
    for (const BottomLine& line : BOTTOM_LINES) {
        float pen_x = line.pen_x;
        draw_text(screen, font, pen_x, line.pen_y, underline, background, line.text);
        if (line.followed_by_version)
            draw_text(screen, font, pen_x, line.pen_y, underline, background, program_version());
    }
}

void wait_for_any_key(Screen& screen) {
    screen.flush_keyboard();
    while (screen.poll_key().empty()) {
    }
}

}  // namespace

void show_title_screen(Screen& screen, const GlyphFont& font) {
    screen.set_graphics_mode(true);
    screen.clear_screen();
    set_run_palette(screen);
    draw_title_box(screen);
    draw_description(screen);
    draw_credit_box(screen);
    draw_example_figures(screen, font);
    draw_bottom_lines(screen, font);
    screen.set_text_colour(LIGHT_CYAN);
    screen.locate(28, 21);
    screen.print_text("Zum Weiterfahren eine Taste bet\x84tigen !", true);
    wait_for_any_key(screen);
}

}  // namespace kontur
