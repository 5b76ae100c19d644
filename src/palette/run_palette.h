// The colours of the whole run: the VGA colours with a dark blue background,
// and the fill colour the credit box gives LIGHT_BLUE once it is drawn.
#pragma once

#include "screen/screen.h"

namespace kontur {

// The dark blue the title screen gives BLACK for the rest of the run.
inline constexpr PaletteEntry RUN_BACKGROUND{0, 0, 11};
// The credit box's fill repaints LIGHT_BLUE to this for the rest of the run.
inline constexpr PaletteEntry CREDIT_FILL_COLOUR{0, 32, 32};

// The palette the result pages show: the VGA colours with the dark blue
// background the title screen sets and the credit box's fill colour.
Palette run_palette();

// The colour an attribute is drawn in on white paper (the SVG drawing): its
// run colour where that stands out from white by at least 3:1 (the contrast
// lines and names need to be seen), otherwise its dark counterpart: white as
// black, light grey as dark grey, light green as green, light magenta as
// magenta, yellow as brown, cyan and light cyan as the credit box's dark cyan.
PaletteEntry paper_colour(int attribute);

// The colours the title sets for the whole run: the dark blue background of
// run_palette (the credit box sets its own fill colour when it is drawn).
void set_run_palette(Screen& screen);

}  // namespace kontur
