// The steps of a case's view, apart from the module's interface so that
// tests can check each on its own.
#pragma once

#include "arcs/arc_sides.h"
#include "drawing/solution_view.h"
#include "model/model.h"
#include "screen/screen.h"

namespace kontur {

// The directions of the tangency points of one solution: phi_1 of T1 seen
// from M1, phi_2 of T2 from M2, psi_1 and psi_2 of T1 and T2 from C.
struct TouchDirections {
    float phi_1 = 0, phi_2 = 0, psi_1 = 0, psi_2 = 0;
};
TouchDirections touch_directions(const CaseSolution& solution, const ContourInput& input);

// The arcs of one solution of case case_index (0..3) with arc flag e, on the
// sides arc_sides chooses.
ArcAngles solution_arcs(int case_index, float arc_flag, const TouchDirections& directions,
                        const DisplaySettings& display);

// A view window as inclusive pixel bounds.
PixelRect window_bounds(const ViewWindow& view);

}  // namespace kontur
