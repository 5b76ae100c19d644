// The four example figures of the title screen: for each tangency case an
// underlined caption and a frame of four square panels, each panel a small
// fixed drawing of that case's contour. Nothing in them depends on the input.
#pragma once

#include "font/glyph_font.h"
#include "model/model.h"
#include "screen/screen.h"

namespace kontur {

// The four panels of one case, each in its place inside that case's frame.
void draw_example_figure(Screen& screen, TangencyCase tangency_case);

// All four figures, in case order, each with its caption, frame and panels.
void draw_example_figures(Screen& screen, const GlyphFont& font);

}  // namespace kontur
