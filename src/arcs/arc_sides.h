// Which arcs make up a solution's contour, as the result pages draw it: the
// side of its tangency point each given circle's sector lies on, and which of
// the two arcs between the tangency points the third circle takes. The screen
// and the exact contour both follow this one rule.
#pragma once

namespace kontur {

// Sides in the screen's angles (counter-clockwise on the screen, y
// downwards): a sector "before" its tangency direction phi runs from
// phi - s up to phi, one "after" it from phi up to phi + s. The third
// circle's arc runs counter-clockwise on the screen from the touching point
// on circle 2 to the one on circle 1, or from circle 1's to circle 2's.
struct ArcSides {
    bool circle_1_before = false;
    bool circle_2_before = false;
    bool third_from_touch_2 = true;
};

// The arc flag of solution_number (1 or 2): the display mode for solution 1,
// the other mode for its mirror image.
float arc_flag_of(int solution_number, float display_mode);

// The sides of case case_index (0..3) with arc flag e: the case's own sides
// for e = 0; e = 1 swaps both sectors and takes the third circle's other arc.
ArcSides arc_sides(int case_index, float arc_flag);

}  // namespace kontur
