#include "contour/profile.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "contour/detail/profile.h"

namespace kontur {

namespace {

constexpr double FULL_TURN = 360.0;
// Relative to the coordinates' size: a point this close to an arc's end is that end.
constexpr double END_TOLERANCE = 1e-12;

double normalised(double degrees) {
    double d = std::fmod(degrees, FULL_TURN);
    if (d < 0)
        d += FULL_TURN;
    return d < FULL_TURN ? d : 0.0;
}

double direction_degrees(ExactPoint from, ExactPoint to) {
    return normalised(std::atan2(to.y - from.y, to.x - from.x) * DEGREES_PER_RADIAN);
}

// The degrees an arc turns from its start to the direction of point, seen from its centre.
double turned_to(const ExactArc& arc, ExactPoint point) {
    const double at = direction_degrees(arc.centre, point);
    return arc.ccw ? normalised(at - arc.start_angle) : normalised(arc.start_angle - at);
}

// Whether point, which lies on the arc's circle, lies on the arc.
bool holds(const ExactArc& arc, ExactPoint point) {
    return turned_to(arc, point) <= arc.sweep;
}

// The arc of a given circle from one touching point to the other, turning
// the given way; none for a circle of radius 0, whose touching points are its centre.
bool given_arc(ExactArc& arc, int circle, ExactPoint centre, double entered_radius, ExactPoint from,
               ExactPoint to, bool ccw) {
    const double radius = std::fabs(entered_radius);
    if (radius == 0)
        return false;
    const double start = direction_degrees(centre, from), end = direction_degrees(centre, to);
    arc = {circle, centre, radius, from,
           to,     start,  end,    ccw ? normalised(end - start) : normalised(start - end),
           ccw};
    return arc.sweep > 0;
}

// The contour's third-circle arc; null for a third circle of radius 0.
const ExactArc* third_arc_of(const SolutionContour& contour) {
    const auto arcs = contour.arcs();
    const auto third = std::find_if(arcs.begin(), arcs.end(),
                                    [](const ExactArc& a) { return a.circle == THIRD_CIRCLE; });
    return third != arcs.end() ? &*third : nullptr;
}

// Whether the arc reaches the line through a and b (touching counts) other
// than at an end: only a circle of radius 0 puts a touching point on the line
// (the solutions being apart), and there the two fillets meet at a corner.
bool meets_line(const ExactArc& arc, ExactPoint a, ExactPoint b) {
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    const ExactPoint along{(b.x - a.x) / length, (b.y - a.y) / length};
    const double across = along.x * (arc.centre.y - a.y) - along.y * (arc.centre.x - a.x);
    if (std::fabs(across) > arc.radius)
        return false;
    // The foot of the centre on the line and the two points either side of it.
    const ExactPoint foot{arc.centre.x + across * along.y, arc.centre.y - across * along.x};
    const double half_chord = std::sqrt(arc.radius * arc.radius - across * across);
    const double near_end =
        END_TOLERANCE * (arc.radius + std::fabs(arc.centre.x) + std::fabs(arc.centre.y));
    for (const double side : {-1.0, 1.0}) {
        const ExactPoint point{foot.x + side * half_chord * along.x,
                               foot.y + side * half_chord * along.y};
        const bool at_end = std::hypot(point.x - arc.start.x, point.y - arc.start.y) <= near_end ||
                            std::hypot(point.x - arc.end.x, point.y - arc.end.y) <= near_end;
        if (!at_end && holds(arc, point))
            return true;
    }
    return false;
}

// Whether two arcs on different circles share a point (touching counts).
bool arcs_meet(const ExactArc& p, const ExactArc& q) {
    const double dx = q.centre.x - p.centre.x, dy = q.centre.y - p.centre.y;
    const double d = std::hypot(dx, dy);
    if (d == 0 || d > p.radius + q.radius || d < std::fabs(p.radius - q.radius))
        return false;
    const double a = (p.radius * p.radius - q.radius * q.radius + d * d) / (2 * d);
    const double h = std::sqrt(std::fmax(p.radius * p.radius - a * a, 0.0));
    const ExactPoint mid{p.centre.x + a * dx / d, p.centre.y + a * dy / d};
    for (const double side : {-1.0, 1.0}) {
        const ExactPoint point{mid.x - side * h * dy / d, mid.y + side * h * dx / d};
        if (holds(p, point) && holds(q, point))
            return true;
    }
    return false;
}

// Solution 1's T1 first, counter-clockwise.
void make_counter_clockwise(CaseProfile& profile) {
    if (signed_area(profile.arcs()) >= 0)
        return;
    const auto n = static_cast<std::size_t>(profile.arc_count);
    // The loop ends at solution 1's T1, so the reversed one starts there.
    std::array<ExactArc, MAX_PROFILE_ARCS> loop{};
    for (std::size_t i = 0; i < n; ++i)
        loop[i] = reversed(profile.arc_storage[n - 1 - i]);
    profile.arc_storage = loop;
}

}  // namespace

double signed_area(std::span<const ExactArc> loop) {
    double twice = 0;
    for (const ExactArc& arc : loop) {
        const double angle = arc.sweep / DEGREES_PER_RADIAN;
        const double segment = arc.radius * arc.radius * (angle - std::sin(angle));
        twice += arc.start.x * arc.end.y - arc.end.x * arc.start.y + (arc.ccw ? segment : -segment);
    }
    return twice / 2;
}

CaseProfile case_profile(const ContourInput& input, const SolutionContour& first,
                         const SolutionContour& second, float display_mode) {
    CaseProfile profile;
    profile.case_index = first.case_index;
    const EnteredCircles entered = entered_circles(input);
    const ExactPoint m1 = entered.m1, m2 = entered.m2;
    if (first.third_centre == second.third_centre) {
        profile.fault = ProfileFault::SolutionsCoincide;
        return profile;
    }
    const ExactArc* first_third = third_arc_of(first);
    const ExactArc* second_third = third_arc_of(second);
    if (first_third == nullptr || second_third == nullptr) {
        profile.fault = ProfileFault::NoFillets;
        return profile;
    }
    const ExactArc out = *first_third, back = reversed(*second_third);
    if (meets_line(out, m1, m2) || meets_line(back, m1, m2)) {
        profile.fault = ProfileFault::FilletsCross;
        return profile;
    }
    const ChainTurns turns = chain_turns(first.case_index, 1, display_mode);
    ExactArc on_2{}, on_1{};
    const bool has_2 = given_arc(on_2, CIRCLE_2, m2, entered.r2, first.touch_2, second.touch_2,
                                 turns.circle_2_ccw);
    const bool has_1 = given_arc(on_1, CIRCLE_1, m1, entered.r1, second.touch_1, first.touch_1,
                                 turns.circle_1_ccw);
    if (has_1 && has_2 && arcs_meet(on_1, on_2)) {
        profile.fault = ProfileFault::GivenArcsCross;
        return profile;
    }
    const auto add = [&profile](const ExactArc& arc) {
        profile.arc_storage[static_cast<std::size_t>(profile.arc_count++)] = arc;
    };
    add(out);
    if (has_2)
        add(on_2);
    add(back);
    if (has_1)
        add(on_1);
    make_counter_clockwise(profile);
    return profile;
}

CaseProfile case_profile(const ContourInput& input, int case_index, float display_mode) {
    const PointNames names = view_point_names(0);
    SolutionContour first, second;
    fill_solution_contour(first, input, case_index, 1, display_mode, names);
    fill_solution_contour(second, input, case_index, 2, display_mode, names);
    return case_profile(input, first, second, display_mode);
}

}  // namespace kontur
