#include "geometry/geometry.h"

#include <array>
#include <cmath>

#include "geometry/detail/geometry_steps.h"

namespace kontur {

namespace {

// By case index: Opposite, SameSide, Between1, Between2.
constexpr std::array<CaseSides, CASE_COUNT> CASE_SIDES = {
    {{true, true}, {false, false}, {true, false}, {false, true}}};

// Direction of the vector M2 -> M1, by the position of M2 relative to M1:
// the arctangent of a non-negative quotient plus a quarter-turn offset.
// False when the quotient's divisor is 0 (coincident centres).
bool base_direction(const ContourInput& input, double& beta) {
    const double x1 = input.x1, y1 = input.y1, x2 = input.x2, y2 = input.y2;
    double numerator = 0, divisor = 0, offset = 0;
    if (x2 < x1 && y2 <= y1) {
        numerator = y1 - y2;
        divisor = x1 - x2;
    } else if (x2 >= x1 && y2 < y1) {
        numerator = x2 - x1;
        divisor = y1 - y2;
        offset = HALF_PI;
    } else if (x2 > x1 && y2 >= y1) {
        numerator = y2 - y1;
        divisor = x2 - x1;
        offset = PI;
    } else {
        numerator = x1 - x2;
        divisor = y2 - y1;
        offset = THREE_HALF_PI;
    }
    if (divisor == 0)
        return false;
    beta = std::atan(numerator / divisor) + offset;
    return true;
}

// Required distance of the third centre from a given circle's centre.
float required_distance(bool outside, float r, float r3) {
    return outside ? static_cast<float>(static_cast<double>(r) + r3)
                   : static_cast<float>(static_cast<double>(r3) - r);
}

// One component of the vector along the line of centres whose direction,
// divided by the signed required distance, points to the touching point.
float line_component(bool outside, float centre, float m) {
    return outside ? static_cast<float>(static_cast<double>(centre) - m)
                   : static_cast<float>(static_cast<double>(m) - centre);
}

void place_solution(float angle, float dist_1, float dist_2, CaseSides sides,
                    const ContourInput& input, CaseSolution& solution) {
    float offset_x = 0, offset_y = 0;
    polar_offset(angle, dist_1, offset_x, offset_y);
    solution.centre_x = static_cast<float>(static_cast<double>(input.x1) + offset_x);
    solution.centre_y = static_cast<float>(static_cast<double>(input.y1) + offset_y);
    // The offset is centre - M1 before the centre is rounded: taking it again
    // from the stored centre would lose its digits when dist_1 is small.
    const float vec_1_x = sides.outside_1 ? offset_x : -offset_x;
    const float vec_1_y = sides.outside_1 ? offset_y : -offset_y;
    const float vec_2_x = line_component(sides.outside_2, solution.centre_x, input.x2);
    const float vec_2_y = line_component(sides.outside_2, solution.centre_y, input.y2);
    // The rounded angle and centre do not keep |centre - M2| = |dist_2| when the
    // triangle is thin, so the vector is scaled by its own length, with the sign
    // of dist_2: the touching point then lies on circle 2 for every input.
    const double vec_2_length = std::hypot(static_cast<double>(vec_2_x), vec_2_y);
    const float len_2 =
        vec_2_length > 0 ? static_cast<float>(std::copysign(vec_2_length, dist_2)) : dist_2;
    tangency_points(vec_1_x, vec_1_y, vec_2_x, vec_2_y, dist_1, len_2, solution.touch1_x,
                    solution.touch1_y, solution.touch2_x, solution.touch2_y, input);
}

}  // namespace

CaseSides case_sides(int case_index) {
    return CASE_SIDES[case_index];
}

void solve_case(float dist_1, float dist_2, float centre_distance, float& angle_1, float& angle_2,
                const ContourInput& input) {
    if (dist_1 == 0 || centre_distance == 0) {
        angle_1 = NO_ANGLE;
        return;
    }
    const double d1 = dist_1, d2 = dist_2, d = centre_distance;
    const float c = static_cast<float>((std::pow(d1, 2.0) + std::pow(d, 2.0) - std::pow(d2, 2.0)) /
                                       (2.0 * d1 * d));
    const double sine_squared = 1.0 - std::pow(static_cast<double>(c), 2.0);
    // Also stops a flat triangle (|c| = 1): a centre on the line M1-M2 is no solution.
    if (!(sine_squared > 0)) {
        angle_1 = NO_ANGLE;
        return;
    }
    const float alpha = static_cast<float>(HALF_PI - std::atan(c / std::sqrt(sine_squared)));
    double beta = 0;
    if (!base_direction(input, beta)) {
        angle_1 = NO_ANGLE;
        return;
    }
    angle_1 = static_cast<float>(beta + alpha);
    angle_2 = static_cast<float>(static_cast<double>(angle_1) - 2.0 * alpha);
}

void polar_offset(float angle, float radius, float& out_x, float& out_y) {
    if (angle > TWO_PI)
        angle = static_cast<float>(angle - TWO_PI);
    if (angle < 0)
        angle = static_cast<float>(angle + TWO_PI);
    const double a = angle, r = radius;
    double x = 0, y = 0;
    if (a < HALF_PI) {
        x = -(std::cos(a) * r);
        y = -(std::sin(a) * r);
    } else if (a < PI) {
        const double phi = a - HALF_PI;
        x = std::sin(phi) * r;
        y = -(std::cos(phi) * r);
    } else if (a < THREE_HALF_PI) {
        const double phi = a - PI;
        x = std::cos(phi) * r;
        y = std::sin(phi) * r;
    } else {
        const double phi = a - THREE_HALF_PI;
        x = -(std::sin(phi) * r);
        y = std::cos(phi) * r;
    }
    out_x = static_cast<float>(x);
    out_y = static_cast<float>(y);
}

void tangency_points(float vec_1_x, float vec_1_y, float vec_2_x, float vec_2_y, float len_1,
                     float len_2, float& touch1_x, float& touch1_y, float& touch2_x,
                     float& touch2_y, const ContourInput& input) {
    const double v1x = vec_1_x, v1y = vec_1_y, v2x = vec_2_x, v2y = vec_2_y;
    const double l1 = len_1, l2 = len_2;
    touch1_x = static_cast<float>(v1x / l1 * input.r1 + input.x1);
    touch1_y = static_cast<float>(v1y / l1 * input.r1 + input.y1);
    touch2_x = static_cast<float>(v2x / l2 * input.r2 + input.x2);
    touch2_y = static_cast<float>(v2y / l2 * input.r2 + input.y2);
}

bool compute_case(TangencyCase which, const ContourInput& input, CaseResults& results) {
    const float centre_distance =
        static_cast<float>(std::sqrt(std::pow(static_cast<double>(input.x1) - input.x2, 2.0) +
                                     std::pow(static_cast<double>(input.y1) - input.y2, 2.0)));
    const CaseSides sides = case_sides(case_index_of(which));
    const float dist_1 = required_distance(sides.outside_1, input.r1, input.r3);
    const float dist_2 = required_distance(sides.outside_2, input.r2, input.r3);
    float angle_1 = 0, angle_2 = 0;
    solve_case(dist_1, dist_2, centre_distance, angle_1, angle_2, input);
    // A zero distance would make a touching point divide by zero.
    if (angle_1 == NO_ANGLE || dist_1 == 0 || dist_2 == 0)
        return false;
    auto& solutions = results.case_solutions[case_index_of(which)];
    place_solution(angle_1, dist_1, dist_2, sides, input, solutions[0]);
    place_solution(angle_2, dist_1, dist_2, sides, input, solutions[1]);
    return true;
}

}  // namespace kontur
