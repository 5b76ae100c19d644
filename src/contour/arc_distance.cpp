#include "contour/arc_distance.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace kontur {

namespace {

// A direction this close to an arc's end (as a fraction of a radian) counts
// as on the arc: the ends are points of the arc, whatever their last bits say.
constexpr double ANGLE_SLACK = 1e-9;

// How far a distance computed from the stored points may fall below the one
// its shortcut bound gives, as a fraction of the size of the coordinates and
// radii involved: far above the rounding of points computed on their circles
// and of the sums, far below any tool's radius.
constexpr double BOUND_MARGIN = 1e-12;

double distance(ExactPoint a, ExactPoint b) {
    // Not std::hypot: these distances never come near overflow, and it is slow.
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
}

double cross(ExactPoint u, ExactPoint v) {
    return u.x * v.y - u.y * v.x;
}

// Whether the direction from the arc's centre to p lies within the arc
// (its ends included), without angles: seen counter-clockwise from the
// arc's first end to its last, p's direction lies left of the first and
// right of the last.
bool within(const ExactArc& arc, ExactPoint p) {
    const ExactPoint start{arc.start.x - arc.centre.x, arc.start.y - arc.centre.y};
    const ExactPoint end{arc.end.x - arc.centre.x, arc.end.y - arc.centre.y};
    const ExactPoint from = arc.ccw ? start : end, to = arc.ccw ? end : start;
    const ExactPoint v{p.x - arc.centre.x, p.y - arc.centre.y};
    // The ends' own directions, whatever their last bits.
    const double slack = ANGLE_SLACK * (std::fabs(v.x) + std::fabs(v.y)) * arc.radius;
    const bool after_from = cross(from, v) >= -slack, before_to = cross(v, to) >= -slack;
    // Up to half a turn the arc is where both hold, beyond it where either does.
    return arc.sweep <= 180 ? after_from && before_to : after_from || before_to;
}

ExactPoint on_circle(const ExactArc& arc, ExactPoint unit, double sign) {
    return {arc.centre.x + sign * arc.radius * unit.x, arc.centre.y + sign * arc.radius * unit.y};
}

// Whether the two circles cross at a point that lies on both arcs.
bool arcs_cross(const ExactArc& a, const ExactArc& b) {
    const double d = distance(a.centre, b.centre);
    if (d == 0 || d > a.radius + b.radius || d < std::fabs(a.radius - b.radius))
        return false;
    const double along = (d * d + a.radius * a.radius - b.radius * b.radius) / (2 * d);
    const double across = std::sqrt(std::fmax(a.radius * a.radius - along * along, 0.0));
    const ExactPoint u{(b.centre.x - a.centre.x) / d, (b.centre.y - a.centre.y) / d};
    for (const double side : {1.0, -1.0}) {
        const ExactPoint p{a.centre.x + along * u.x - side * across * u.y,
                           a.centre.y + along * u.y + side * across * u.x};
        if (within(a, p) && within(b, p))
            return true;
    }
    return false;
}

// The point's distance from the arc's circle, with the shortcut's margin,
// reaches at least reach: then no point of the arc lies nearer to p than the
// limit the reach stands for. Squared, so that most points cost no root.
bool clear_of_circle(ExactPoint p, const ExactArc& arc, double reach) {
    const double dx = p.x - arc.centre.x, dy = p.y - arc.centre.y;
    const double squared = dx * dx + dy * dy;
    const double outer = arc.radius + reach, inner = arc.radius - reach;
    return squared >= outer * outer || (inner >= 0 && squared <= inner * inner);
}

double size_of(const ExactArc& a, const ExactArc& b) {
    return std::fabs(a.centre.x) + std::fabs(a.centre.y) + std::fabs(b.centre.x) +
           std::fabs(b.centre.y) + a.radius + b.radius;
}

}  // namespace

double point_arc_distance(ExactPoint p, const ExactArc& arc) {
    const double from_centre = distance(p, arc.centre);
    if (from_centre > 0 && within(arc, p))
        return std::fabs(from_centre - arc.radius);
    return std::min(distance(p, arc.start), distance(p, arc.end));
}

double arc_distance(const ExactArc& a, const ExactArc& b) {
    if (arcs_cross(a, b))
        return 0;
    // The nearest points are an end of one arc, or both lie on the line
    // through the centres.
    double best = std::min({point_arc_distance(a.start, b), point_arc_distance(a.end, b),
                            point_arc_distance(b.start, a), point_arc_distance(b.end, a)});
    const double d = distance(a.centre, b.centre);
    if (d > 0) {
        const ExactPoint u{(b.centre.x - a.centre.x) / d, (b.centre.y - a.centre.y) / d};
        for (const double sa : {1.0, -1.0})
            for (const double sb : {1.0, -1.0}) {
                const ExactPoint pa = on_circle(a, u, sa), pb = on_circle(b, u, sb);
                if (within(a, pa) && within(b, pb))
                    best = std::min(best, distance(pa, pb));
            }
    } else {
        // Concentric: where their angles overlap the gap is the difference of the radii.
        if (within(a, b.start) || within(a, b.end) || within(b, a.start))
            best = std::min(best, std::fabs(a.radius - b.radius));
    }
    return best;
}

bool circles_apart(const ExactArc& a, const ExactArc& b, double limit) {
    const double dx = a.centre.x - b.centre.x, dy = a.centre.y - b.centre.y;
    const double squared = dx * dx + dy * dy;
    const double reach = limit + BOUND_MARGIN * size_of(a, b);
    const double outer = a.radius + b.radius + reach;
    const double inner = std::fabs(a.radius - b.radius) - reach;
    if (squared >= outer * outer || (inner >= 0 && squared <= inner * inner))
        return true;
    // Near the limit the distance of the centres itself decides.
    const double d = std::sqrt(squared);
    return d - a.radius - b.radius >= limit || std::fabs(a.radius - b.radius) - d >= limit;
}

bool arcs_closer_than(const ExactArc& a, const ExactArc& b, double limit) {
    // The candidates of arc_distance, each skipped where a bound without
    // angles (the distance from the other circle, the gap along the line
    // through the centres) keeps it clear of the limit with room to spare.
    if (arcs_cross(a, b))
        return true;
    const double reach = limit + BOUND_MARGIN * size_of(a, b);
    for (const auto& [p, arc] : {std::pair{a.start, &b}, std::pair{a.end, &b},
                                 std::pair{b.start, &a}, std::pair{b.end, &a}})
        if (!clear_of_circle(p, *arc, reach) && point_arc_distance(p, *arc) < limit)
            return true;
    const double d = distance(a.centre, b.centre);
    if (d == 0)
        return (within(a, b.start) || within(a, b.end) || within(b, a.start)) &&
               std::fabs(a.radius - b.radius) < limit;
    const ExactPoint u{(b.centre.x - a.centre.x) / d, (b.centre.y - a.centre.y) / d};
    for (const double sa : {1.0, -1.0})
        for (const double sb : {1.0, -1.0}) {
            // The two points lie on the line through the centres.
            if (std::fabs(d + sb * b.radius - sa * a.radius) >= reach)
                continue;
            const ExactPoint pa = on_circle(a, u, sa), pb = on_circle(b, u, sb);
            if (within(a, pa) && within(b, pb) && distance(pa, pb) < limit)
                return true;
        }
    return false;
}

}  // namespace kontur
