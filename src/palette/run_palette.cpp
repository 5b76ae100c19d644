/*
 * Overrides two entries of the VGA palette for the pages, whereas the live screen gets only the
 * BLACK change here.
 */
#include "palette/run_palette.h"

namespace kontur {

Palette run_palette() {
    Palette palette = vga_default_palette();
    palette[BLACK] = RUN_BACKGROUND;
    palette[LIGHT_BLUE] = CREDIT_FILL_COLOUR;
    return palette;
}

void set_run_palette(Screen& screen) {
    screen.set_palette(BLACK, RUN_BACKGROUND.red, RUN_BACKGROUND.green, RUN_BACKGROUND.blue);
}

}  // namespace kontur
