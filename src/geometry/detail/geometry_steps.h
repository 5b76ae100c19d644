// The steps of a case's computation, apart from the module's interface so
// that tests can check each on its own.
#pragma once

#include "model/model.h"

namespace kontur {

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

}  // namespace kontur
