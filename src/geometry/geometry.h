// Tangency geometry: where a third circle of radius r3 can lie so that it
// touches both given circles, for each of the four cases, with the two
// tangency points of every placement.
#pragma once

#include "model/model.h"

namespace kontur {

// How the third circle touches each given circle in a case: from outside
// (distance r + r3, touching point towards the third centre) or enclosing it
// (distance r3 - r, touching point on the far side).
struct CaseSides {
    bool outside_1;
    bool outside_2;
};

// The sides of case case_index (0..3).
CaseSides case_sides(int case_index);

// Law-of-cosines solver for one case. Writes the two direction angles (from the
// third centre back to M1) of the mirror-image placements, or NO_ANGLE into
// angle_1 alone when no triangle exists.
void solve_case(float dist_1, float dist_2, float centre_distance, float& angle_1, float& angle_2,
                const ContourInput& input);

// Writes -radius * (cos angle, sin angle), evaluated by quadrant of the angle
// brought into [0, 2pi] by one correction.
void polar_offset(float angle, float radius, float& out_x, float& out_y);

// The tangency points along the lines of centres.
void tangency_points(float vec_1_x, float vec_1_y, float vec_2_x, float vec_2_y, float len_1,
                     float len_2, float& touch1_x, float& touch1_y, float& touch2_x,
                     float& touch2_y, const ContourInput& input);

// The whole computation for one case: writes its two solutions into
// results.case_solutions and returns whether the case has a solution.
// An unsolved case writes nothing.
bool compute_case(TangencyCase which, const ContourInput& input, CaseResults& results);

}  // namespace kontur
