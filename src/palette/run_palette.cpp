/*
 * Builds the run's colours by replacing two entries of the VGA defaults, and looks up a colour for
 * white paper in a table of dark counterparts first, falling back on the run palette.
 */
#include "palette/run_palette.h"

namespace kontur {

Palette run_palette() {
    Palette palette = vga_default_palette();
    palette[BLACK] = RUN_BACKGROUND;
    palette[LIGHT_BLUE] = CREDIT_FILL_COLOUR;
    return palette;
}

PaletteEntry paper_colour(int attribute) {
    const Palette run = run_palette();
    const Palette vga = vga_default_palette();
    struct StandIn {
        Attribute pale;
        PaletteEntry dark;
    };
    const StandIn stand_ins[] = {
        {WHITE, {0, 0, 0}},
        {LIGHT_GREY, vga[DARK_GREY]},
        {LIGHT_GREEN, vga[GREEN]},
        {LIGHT_MAGENTA, vga[MAGENTA]},
        {YELLOW, vga[BROWN]},
        {CYAN, CREDIT_FILL_COLOUR},
        {LIGHT_CYAN, CREDIT_FILL_COLOUR},
    };
    for (const StandIn& s : stand_ins)
        if (s.pale == attribute)
            return s.dark;
    // Taking the remainder keeps an attribute beyond the palette's end from being read outside the
    // array.
    return run[static_cast<std::size_t>(attribute) % run.size()];
}

void set_run_palette(Screen& screen) {
    screen.set_palette(BLACK, RUN_BACKGROUND.red, RUN_BACKGROUND.green, RUN_BACKGROUND.blue);
}

}  // namespace kontur
