// The exact contour of a solution, for drawings a CAD or CAM program takes:
// the chain of circle 1's sector arc, the third circle's arc and circle 2's
// sector arc, travelled from the free end of circle 1's sector through the
// two touching points to the free end of circle 2's sector. Worked out in
// double precision from the entered decimals (entered_circles), in the
// user's units with y upwards, on the sides the result pages draw for the display mode.
// A sector of 0 degrees is no arc (the chain starts or ends at the touching
// point); one of 360 degrees is the whole circle as two half-circles that
// leave and reach the touching point, so the chain stays one path.
#pragma once

#include <array>
#include <numbers>
#include <span>

#include "arcs/point_names.h"
#include "model/model.h"

namespace kontur {

// A point in the user's units, y upwards.
struct ExactPoint {
    double x = 0, y = 0;
    bool operator==(const ExactPoint&) const = default;
};

// The entered values as the decimals that were typed, in double: a stored
// coordinate or radius taken back to its thousandths (the data entry keeps
// nothing finer), a sector angle to its whole degrees. 12.3, stored as
// 12.30000019..., is 12.3 again, so a drawing writes what the user typed.
struct EnteredCircles {
    ExactPoint m1, m2;
    double r1 = 0, r2 = 0, r3 = 0;  // signed, as entered
    double sector_1 = 0, sector_2 = 0;
};
EnteredCircles entered_circles(const ContourInput& input);

// Which circle an arc lies on: 1 and 2 are the given circles, 3 the third one.
inline constexpr int CIRCLE_1 = 1, THIRD_CIRCLE = 3, CIRCLE_2 = 2;

// The arcs' angles are degrees; the exact geometry turns them with this.
inline constexpr double DEGREES_PER_RADIAN = 180.0 / std::numbers::pi;

// One arc of the chain. Angles are degrees in [0, 360), measured from +x
// towards +y; the arc runs from start to end over sweep degrees (above 0 and
// below 360), counter-clockwise seen from +Z (y upwards) when ccw, clockwise
// otherwise. The end point of one arc is the start point of the next, the
// same numbers.
struct ExactArc {
    int circle = CIRCLE_1;
    ExactPoint centre;
    double radius = 0;  // the size of the entered radius
    ExactPoint start, end;
    double start_angle = 0, end_angle = 0;
    double sweep = 0;
    bool ccw = true;
};

// An auxiliary line.
struct ExactLine {
    ExactPoint from, to;
    // The lines of a given circle of radius 0 run from its centre to its
    // centre; a drawing leaves such a line out, as CAD programs refuse it.
    bool has_length() const { return !(from == to); }
};

// A point the result pages name.
struct ContourPoint {
    const char* name = "";
    ExactPoint position;
};

// At most two half-circles per whole-turn sector and the third circle's arc.
inline constexpr int MAX_CONTOUR_ARCS = 5;
inline constexpr int CONTOUR_LINE_COUNT = 6;
inline constexpr int CONTOUR_POINT_COUNT = 5;
inline constexpr int MAX_CONTOURS = 2 * CASE_COUNT;

struct SolutionContour {
    int case_index = 0;       // 0..3
    int solution_number = 1;  // 1 or 2
    ExactPoint third_centre;
    ExactPoint touch_1, touch_2;  // on circle 1 and circle 2
    // In the order of travel; arc_count of them are used.
    std::array<ExactArc, MAX_CONTOUR_ARCS> arc_storage{};
    int arc_count = 0;
    // M1 to the free end of circle 1's sector and to T1, C to T1 and to T2,
    // M2 to T2 and to the free end of circle 2's sector. An absent sector's
    // free end is its touching point.
    std::array<ExactLine, CONTOUR_LINE_COUNT> lines{};
    // M1, M2, the third centre, T1, T2.
    std::array<ContourPoint, CONTOUR_POINT_COUNT> points{};

    std::span<const ExactArc> arcs() const { return {arc_storage.data(), std::size_t(arc_count)}; }
};

// The contours of a calculation, in case order and solution order.
struct ContourSet {
    std::array<SolutionContour, MAX_CONTOURS> storage{};
    int count = 0;

    const SolutionContour* begin() const { return storage.data(); }
    const SolutionContour* end() const { return storage.data() + count; }
    bool empty() const { return count == 0; }
    void add(const SolutionContour& contour) { next() = contour; }
    // The next contour, to be filled in place.
    SolutionContour& next() { return storage[static_cast<std::size_t>(count++)]; }
};

// Which way a solution's chain runs on each given circle, seen from +Z (y
// upwards): the way its sector arcs run on the result pages.
struct ChainTurns {
    bool circle_1_ccw = true, circle_2_ccw = true;
};
ChainTurns chain_turns(int case_index, int solution_number, float display_mode);

// The arc travelled the other way: the same circle and sweep, its ends swapped.
ExactArc reversed(const ExactArc& arc);

// Writes into contour the contour of solution_number (1 or 2) of case
// case_index (0..3), the case being solvable, its points named by names.
// input holds the sector angles in degrees.
void fill_solution_contour(SolutionContour& contour, const ContourInput& input, int case_index,
                           int solution_number, float display_mode, const PointNames& names);

}  // namespace kontur
