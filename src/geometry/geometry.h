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

// The whole computation for one case: writes its two solutions into
// results.case_solutions and returns whether the case has a solution.
// An unsolved case writes nothing.
bool compute_case(TangencyCase which, const ContourInput& input, CaseResults& results);

}  // namespace kontur
