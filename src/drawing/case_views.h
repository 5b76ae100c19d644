// One solvable case in its pair of view windows: the caption, the two mirror
// solutions with the arcs chosen by case and display mode, and the frames.
#pragma once

#include "font/glyph_font.h"
#include "model/model.h"
#include "screen/screen.h"

namespace kontur {

// page_slot: 1 = top row (views 1 and 2), ZOOM_SHOWN = the enlarged window
// showing the solution display.zoom_solution selects, anything else = bottom row.
void draw_case_views(Screen& screen, const GlyphFont& font, const CaseSolution& solution_1,
                     const CaseSolution& solution_2, const float& case_index,
                     const float& page_slot, const ContourInput& input,
                     const DisplaySettings& display);

}  // namespace kontur
