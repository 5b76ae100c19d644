// Test support: inputs and measures for the exact arcs of contours and profiles.
#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

#include "contour/contour.h"

namespace kontur::testing {

inline constexpr double RADIANS_PER_DEGREE = std::numbers::pi / 180.0;

// The seven values of a calculation and its two sector angles.
inline ContourInput circles(float x1, float y1, float r1, float x2, float y2, float r2, float r3,
                            float sector_1 = 60, float sector_2 = 60) {
    ContourInput in;
    in.x1 = x1, in.y1 = y1, in.r1 = r1;
    in.x2 = x2, in.y2 = y2, in.r2 = r2;
    in.r3 = r3;
    in.sector_angle_1 = sector_1, in.sector_angle_2 = sector_2;
    return in;
}

// The largest magnitude of the entered values, at least 1: tolerances scale with it.
inline double scale_of(const ContourInput& in) {
    return std::max({std::fabs(in.x1), std::fabs(in.y1), std::fabs(in.r1), std::fabs(in.x2),
                     std::fabs(in.y2), std::fabs(in.r2), std::fabs(in.r3), 1.0f});
}

inline double distance(ExactPoint p, ExactPoint q) {
    return std::hypot(p.x - q.x, p.y - q.y);
}

// The point of the arc's circle at the given angle.
inline ExactPoint at_angle(const ExactArc& arc, double degrees) {
    return {arc.centre.x + arc.radius * std::cos(degrees * RADIANS_PER_DEGREE),
            arc.centre.y + arc.radius * std::sin(degrees * RADIANS_PER_DEGREE)};
}

// The direction of travel at a point of the arc at the given angle.
inline ExactPoint heading(const ExactArc& arc, double degrees) {
    const double a = degrees * RADIANS_PER_DEGREE, turn = arc.ccw ? 1 : -1;
    return {-std::sin(a) * turn, std::cos(a) * turn};
}

}  // namespace kontur::testing
