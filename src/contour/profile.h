// The closed profile of a case: the outline of the part its two mirror
// solutions make with the given circles, as a machinist cuts it. Solution 1's
// third-circle arc from T1 to T2, circle 2 from solution 1's T2 to solution
// 2's, solution 2's third-circle arc back from its T2 to its T1 and circle 1
// back to solution 1's T1. Each given circle's arc is the one of its two arcs
// between the touching points that runs, near each touching point, the way
// the result pages' sector arc runs in the display mode, so every joint is
// tangent; the sector angles themselves play no part. Written
// counter-clockwise around the part (y upwards), starting at solution 1's T1.
#pragma once

#include <array>
#include <span>

#include "contour/contour.h"

namespace kontur {

// Why a case has no profile.
enum class ProfileFault {
    None,
    // The third circle lies on the line M1-M2: both solutions are one circle.
    SolutionsCoincide,
    // The third circle has radius 0: it is a point where the given circles
    // meet at a corner, not a fillet.
    NoFillets,
    // A third-circle arc reaches the line M1-M2, where it meets its mirror
    // image: the two fillets cross.
    FilletsCross,
    // The arcs of circles 1 and 2 cut each other.
    GivenArcsCross,
};

// Two third-circle arcs and one arc on each given circle of non-zero radius.
inline constexpr int MAX_PROFILE_ARCS = 4;

struct CaseProfile {
    int case_index = 0;  // 0..3
    ProfileFault fault = ProfileFault::None;
    // In the order of travel; arc_count of them are used, none when refused.
    std::array<ExactArc, MAX_PROFILE_ARCS> arc_storage{};
    int arc_count = 0;

    bool exists() const { return fault == ProfileFault::None; }
    std::span<const ExactArc> arcs() const { return {arc_storage.data(), std::size_t(arc_count)}; }
};

// The profile of the case of first and second, its solutions 1 and 2 as
// fill_solution_contour writes them for input in display_mode.
CaseProfile case_profile(const ContourInput& input, const SolutionContour& first,
                         const SolutionContour& second, float display_mode);

// The profile of case case_index (0..3), the case being solvable.
CaseProfile case_profile(const ContourInput& input, int case_index, float display_mode);

}  // namespace kontur
