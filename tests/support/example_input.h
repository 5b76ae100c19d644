// Test support: the example calculation most tests start from.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "model/model.h"

namespace kontur::testing {

// M1 (0, 0) R1 2, M2 (10, 0) R2 2, R3 8 with the starting sector angles and
// colours: all four cases have solutions.
inline ContourInput four_case_input() {
    ContourInput in;
    in.x1 = 0, in.y1 = 0, in.r1 = 2;
    in.x2 = 10, in.y2 = 0, in.r2 = 2;
    in.r3 = 8;
    return in;
}

// The colours a run starts with: contour, auxiliary lines, centre guards, point guards.
inline std::array<float, 4> starting_colours() {
    const ContourInput in;
    return {in.contour_colour, in.aux_line_colour, in.centre_guard_colour, in.point_guard_colour};
}

// The same calculation as the thirteen fields are typed, angles and colours kept.
inline const std::vector<std::string> FOUR_CASE_FIELDS = {"0", "0", "2", "10", "0", "2", "8",
                                                          "",  "",  "",  "",   "",  ""};

}  // namespace kontur::testing
