#include "contour/contour.h"

#include <cmath>
#include <numbers>

#include "arcs/arc_sides.h"
#include "geometry/geometry.h"

namespace kontur {

namespace {

// The drawings' angles are exact degrees: the program's decimal pi, short by
// 4e-9, would move a point 1000 units from its centre by several 1e-6, and
// the arcs that share it would no longer meet in a CAD program.
constexpr double FULL_TURN = 360.0;
constexpr double HALF_TURN = 180.0;

// Into [0, 360); every angle here lies within two turns of that range.
double normalised(double degrees) {
    double d = degrees;
    while (d >= FULL_TURN)
        d -= FULL_TURN;
    while (d < 0)
        d += FULL_TURN;
    return d < FULL_TURN ? d : 0.0;  // -1e-20 + 360 rounds to 360
}

double direction_degrees(ExactPoint v) {
    return std::atan2(v.y, v.x) * DEGREES_PER_RADIAN;
}

ExactPoint on_circle(ExactPoint centre, double radius, double degrees) {
    const double a = degrees / DEGREES_PER_RADIAN;
    return {centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)};
}

// Where the third circle lies and touches the given circles: the triangle
// M1, M2, centre with sides d1, d2 and D. The centre lies a along M1 -> M2
// and h across it, h taken from the product of the four Heron factors, which
// stays accurate in a thin triangle where d1^2 - a^2 would cancel.
struct Placement {
    ExactPoint centre, touch_1, touch_2;
    // T1 - M1 = k1 (C - M1) and T2 - M2 = k2 (C - M2).
    ExactPoint to_centre_1, to_centre_2;
    double k1, k2;
};

// How far along M1 -> M2 the middle of the closest approach of two circles
// about M1 and M2 lies, for circles (of radii rho1, rho2, centres D apart)
// that do not meet: apart, or one inside the other.
double closest_approach_middle(double rho1, double rho2, double distance) {
    if (rho1 >= distance + rho2)
        return (rho1 + distance + rho2) / 2;
    if (rho2 >= distance + rho1)
        return (distance - rho1 - rho2) / 2;
    return (rho1 + distance - rho2) / 2;
}

// The factor that puts M + k (C - M) at distance |r| from M, C lying at
// about |d| from M.
double onto_circle(double k, ExactPoint to_centre, double d) {
    const double length = std::hypot(to_centre.x, to_centre.y);
    return length > 0 ? k * std::fabs(d) / length : k;
}

Placement place(const EnteredCircles& in, int case_index, int solution_number) {
    const CaseSides sides = case_sides(case_index);
    const double r1 = in.r1, r2 = in.r2, r3 = in.r3;
    const double d1 = sides.outside_1 ? r1 + r3 : r3 - r1;
    const double d2 = sides.outside_2 ? r2 + r3 : r3 - r2;
    const ExactPoint m1 = in.m1, m2 = in.m2;
    const double ux = m2.x - m1.x, uy = m2.y - m1.y;
    const double distance = std::sqrt(ux * ux + uy * uy);
    const double heron =
        (d2 - d1 + distance) * (d2 + d1 - distance) * (d1 + distance - d2) * (d1 + distance + d2);
    // The single-precision calculation solves a case whose circles of the
    // centre's distances (d1 about M1, d2 about M2) miss each other by a
    // rounding's width near a double root: the centre is then the point that
    // meets both distances best, half the gap from either circle.
    const bool offsets_meet = heron >= 0;
    const double a = offsets_meet ? (d1 * d1 + distance * distance - d2 * d2) / (2 * distance)
                                  : closest_approach_middle(std::fabs(d1), std::fabs(d2), distance);
    // Solution 1 lies to the left of M1 -> M2 for a positive d1 (the solver's
    // angle_1 turns from that direction by the triangle's angle at M1).
    const double across = std::sqrt(std::fmax(heron, 0.0)) / (2 * distance);
    const double h = std::copysign(across, d1) * (solution_number == 1 ? 1 : -1);
    const ExactPoint to_centre{(a * ux - h * uy) / distance, (a * uy + h * ux) / distance};
    const ExactPoint centre{m1.x + to_centre.x, m1.y + to_centre.y};
    const ExactPoint from_m2{centre.x - m2.x, centre.y - m2.y};
    // Touching from outside puts the point towards the centre, enclosing on
    // the far side; on the given circle even where the centre misses its
    // distance by half a gap.
    double k1 = (sides.outside_1 ? r1 : -r1) / d1;
    double k2 = (sides.outside_2 ? r2 : -r2) / d2;
    if (!offsets_meet) {
        k1 = onto_circle(k1, to_centre, d1);
        k2 = onto_circle(k2, from_m2, d2);
    }
    return {centre,
            {m1.x + to_centre.x * k1, m1.y + to_centre.y * k1},
            {m2.x + from_m2.x * k2, m2.y + from_m2.y * k2},
            to_centre,
            from_m2,
            k1,
            k2};
}

// The directions of a touching point T = M + k (C - M) seen from M and from
// C: both lie on the line M-C, so one direction gives both.
struct TouchAngles {
    double from_centre, from_third;
};
TouchAngles touch_angles(ExactPoint to_third_centre, double k) {
    const double towards = direction_degrees(to_third_centre);
    return {normalised(k < 0 ? towards + HALF_TURN : towards),
            normalised(1 - k < 0 ? towards : towards + HALF_TURN)};
}

// Builds the chain one arc at a time; each arc starts where the last ended.
class Chain {
  public:
    Chain(SolutionContour& contour, ExactPoint start) : contour_(contour), at_(start) {}

    // An arc of sweep degrees from the current point, which lies at
    // start_angle, to end (at end_angle); nothing for an empty arc.
    void arc_to(int circle, ExactPoint centre, double radius, double start_angle, double sweep,
                bool ccw, ExactPoint end, double end_angle) {
        if (radius == 0 || !(sweep > 0))
            return;
        contour_.arc_storage[static_cast<std::size_t>(contour_.arc_count++)] = {
            circle, centre, radius, at_, end, start_angle, end_angle, sweep, ccw};
        at_ = end;
    }

    // A whole turn from the current point, which lies at start_angle, back to
    // it: two half-circles.
    void whole_turn(int circle, ExactPoint centre, double radius, double start_angle, bool ccw) {
        const double opposite_angle = normalised(start_angle + HALF_TURN);
        const ExactPoint back = at_;
        const ExactPoint opposite{2 * centre.x - back.x, 2 * centre.y - back.y};
        arc_to(circle, centre, radius, start_angle, HALF_TURN, ccw, opposite, opposite_angle);
        arc_to(circle, centre, radius, opposite_angle, HALF_TURN, ccw, back, start_angle);
    }

  private:
    SolutionContour& contour_;
    ExactPoint at_;
};

// A given circle's sector: no arc for 0 degrees, a whole turn from 360.
enum class Sector { Empty, Part, Whole };
Sector sector_of(double degrees) {
    if (!(degrees > 0))
        return Sector::Empty;
    return degrees < FULL_TURN ? Sector::Part : Sector::Whole;
}

// The data entry keeps coordinates and radii to the thousandth.
constexpr double THOUSANDTHS = 1000.0;

double entered_decimal(float stored) {
    // The quotient of two whole numbers is the double nearest the decimal.
    return std::round(static_cast<double>(stored) * THOUSANDTHS) / THOUSANDTHS;
}

}  // namespace

EnteredCircles entered_circles(const ContourInput& in) {
    return {{entered_decimal(in.x1), entered_decimal(in.y1)},
            {entered_decimal(in.x2), entered_decimal(in.y2)},
            entered_decimal(in.r1),
            entered_decimal(in.r2),
            entered_decimal(in.r3),
            std::round(static_cast<double>(in.sector_angle_1)),
            std::round(static_cast<double>(in.sector_angle_2))};
}

ChainTurns chain_turns(int case_index, int solution_number, float display_mode) {
    // Seen in the y-up frame, a sector before its tangency point on the
    // screen lies counter-clockwise of it: circle 1's chain then comes back
    // to T1 clockwise, and circle 2's leaves T2 counter-clockwise.
    const ArcSides sides = arc_sides(case_index, arc_flag_of(solution_number, display_mode));
    return {!sides.circle_1_before, sides.circle_2_before};
}

void fill_solution_contour(SolutionContour& c, const ContourInput& input, int case_index,
                           int solution_number, float display_mode, const PointNames& names) {
    const ArcSides sides = arc_sides(case_index, arc_flag_of(solution_number, display_mode));
    const EnteredCircles entered = entered_circles(input);
    const Placement p = place(entered, case_index, solution_number);
    const ExactPoint m1 = entered.m1, m2 = entered.m2;
    const double r1 = std::fabs(entered.r1), r2 = std::fabs(entered.r2), r3 = std::fabs(entered.r3);
    const double s1 = entered.sector_1, s2 = entered.sector_2;

    const TouchAngles touch_1 = touch_angles(p.to_centre_1, p.k1);
    const TouchAngles touch_2 = touch_angles(p.to_centre_2, p.k2);
    const double a1 = touch_1.from_centre, a2 = touch_2.from_centre;
    const ChainTurns turns = chain_turns(case_index, solution_number, display_mode);
    const bool ccw_1 = turns.circle_1_ccw, ccw_2 = turns.circle_2_ccw;
    const Sector sector_1 = sector_of(s1), sector_2 = sector_of(s2);
    const double free_angle_1 = normalised(ccw_1 ? a1 - s1 : a1 + s1);
    const double free_angle_2 = normalised(ccw_2 ? a2 + s2 : a2 - s2);
    const ExactPoint free_1 =
        sector_1 == Sector::Part ? on_circle(m1, r1, free_angle_1) : p.touch_1;
    const ExactPoint free_2 =
        sector_2 == Sector::Part ? on_circle(m2, r2, free_angle_2) : p.touch_2;

    c.arc_count = 0;
    c.case_index = case_index;
    c.solution_number = solution_number;
    c.third_centre = p.centre;
    c.touch_1 = p.touch_1;
    c.touch_2 = p.touch_2;
    Chain chain(c, free_1);
    if (sector_1 == Sector::Part)
        chain.arc_to(CIRCLE_1, m1, r1, free_angle_1, s1, ccw_1, p.touch_1, a1);
    else if (sector_1 == Sector::Whole)
        chain.whole_turn(CIRCLE_1, m1, r1, a1, ccw_1);

    // The screen's arc from T2's direction to T1's, counter-clockwise there,
    // is the y-up arc from T1 counter-clockwise to T2.
    const double b1 = touch_1.from_third, b2 = touch_2.from_third;
    const bool ccw_3 = sides.third_from_touch_2;
    chain.arc_to(THIRD_CIRCLE, p.centre, r3, b1, normalised(ccw_3 ? b2 - b1 : b1 - b2), ccw_3,
                 p.touch_2, b2);

    if (sector_2 == Sector::Part)
        chain.arc_to(CIRCLE_2, m2, r2, a2, s2, ccw_2, free_2, free_angle_2);
    else if (sector_2 == Sector::Whole)
        chain.whole_turn(CIRCLE_2, m2, r2, a2, ccw_2);

    c.lines = {{{m1, free_1},
                {m1, p.touch_1},
                {p.centre, p.touch_1},
                {p.centre, p.touch_2},
                {m2, p.touch_2},
                {m2, free_2}}};
    c.points = {{{CENTRE_1_NAME, m1},
                 {CENTRE_2_NAME, m2},
                 {names.third_centre, p.centre},
                 {names.touch_1, p.touch_1},
                 {names.touch_2, p.touch_2}}};
}

ExactArc reversed(const ExactArc& arc) {
    ExactArc back = arc;
    back.start = arc.end;
    back.end = arc.start;
    back.start_angle = arc.end_angle;
    back.end_angle = arc.start_angle;
    back.ccw = !arc.ccw;
    return back;
}

}  // namespace kontur
