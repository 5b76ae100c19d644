// The four example figures of the title screen: for each tangency case an
// underlined caption and a frame of four square panels, each panel a small
// fixed drawing of that case's contour. Nothing in them depends on the input.
#pragma once

#include "font/glyph_font.h"
#include "model/model.h"
#include "screen/screen.h"

namespace kontur {

// Frame of one figure with its top-left corner at (left, top): an outer box in
// attribute 12, an inner box in 14, three dividers in 14 and four panel boxes
// of (panel_width + 2) x (panel_height + 2) pixels in 12.
void draw_example_frame(Screen& screen, float left, float top, float panel_width,
                        float panel_height);

// The four panels of one case, each in its place inside that case's frame.
void draw_example_figure(Screen& screen, TangencyCase tangency_case);

// All four figures, in case order, each with its caption, frame and panels.
void draw_example_figures(Screen& screen, const GlyphFont& font);

}  // namespace kontur
