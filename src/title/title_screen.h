// The opening screen: title, description, example figures, credit box; waits
// for any key.
#pragma once

#include "font/glyph_font.h"
#include "screen/screen.h"

namespace kontur {

// The palette the result pages show: the VGA colours with the dark blue
// background the title screen sets and the credit box's fill colour.
Palette run_palette();

void show_title_screen(Screen& screen, const GlyphFont& font);

// The colours the title sets for the whole run: the dark blue background of
// run_palette (the credit box sets its own fill colour when it is drawn).
void set_run_palette(Screen& screen);

}  // namespace kontur
