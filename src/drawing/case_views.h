// One solvable case in its pair of view windows: the caption, the two mirror
// solutions with the arcs chosen by case and display mode, and the frames.
#pragma once

#include "arcs/arc_sides.h"
#include "drawing/solution_drawing.h"
#include "font/glyph_font.h"
#include "model/model.h"
#include "screen/screen.h"

namespace kontur {

// The case's views on its row of the page, or with zoom Shown the enlarged
// window showing the solution display.zoom_solution selects. page_row (0 top,
// 1 bottom) is the row the case stands on, whose views name its points, also
// when one of them is enlarged.
void draw_case_views(Screen& screen, const GlyphFont& font, const CaseSolution& solution_1,
                     const CaseSolution& solution_2, TangencyCase which, ZoomState zoom,
                     int page_row, const ContourInput& input, const DisplaySettings& display);

// The drawing of solution_number (1 or 2) of case case_index (0..3) in window,
// its points named by names: the arcs its case and arc flag choose, fitted.
SolutionDrawing describe_case_solution(int case_index, int solution_number,
                                       const CaseSolution& solution, const PixelRect& window,
                                       const ContourInput& input, const DisplaySettings& display,
                                       const PointNames& names);

// Three nested outlines: edge, middle and edge colour again, from the window's
// own border inwards.
void draw_view_frame(Screen& screen, const PixelRect& window, const DisplaySettings& display);

}  // namespace kontur
