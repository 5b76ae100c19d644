// Every solution of a calculation as its enlarged view draws it, for the
// drawings kontur-calc writes.
#pragma once

#include <vector>

#include "calculation/calculation.h"
#include "drawing/solution_drawing.h"
#include "font/glyph_font.h"

namespace kontur {

struct SolutionPicture {
    int case_index = 0;       // 0..3
    int solution_number = 1;  // 1 or 2
    SolutionDrawing drawing;  // in the enlarged window, labels placed
};

// The solutions of the solved cases in case order, each painted alone into
// the enlarged window as the key of its view shows it, with the names it has
// on its result page.
std::vector<SolutionPicture> solution_pictures(const Calculation& calculation,
                                               const GlyphFont& font);

// A pixel position of the drawing's window in drawing units.
PlanePoint drawing_units_of(const Fit& fit, PlanePoint pixel);

}  // namespace kontur
