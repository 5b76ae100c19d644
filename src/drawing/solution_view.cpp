/*
 * Finds the box a solution fills in drawing units and the scale and offsets that bring it into a
 * window. solution_extent samples the three arcs through arc_extent, which takes its points from
 * point_on_circle, and adds the guard squares; the finished box then suits fit_extent.
 * draws_whole_circle stands apart and judges the ends of a sector in pixels. The functions share
 * no state.
 */
#include "drawing/solution_view.h"

#include <cmath>

#include "drawing/detail/solution_view.h"
#include "text/numbers.h"

namespace kontur {

namespace {

constexpr double SAMPLE_STEP = 0.05;
// Ends of a sector closer than this (in whole pixels) close the circle.
constexpr double CLOSED_GAP = 3;

// Only ever grows the box, so a box has to start at a point of the picture; a default Extent would
// pull in the origin.
void widen(Extent& box, PlanePoint p) {
    if (p.x > box.max_x)
        box.max_x = p.x;
    if (p.x < box.min_x)
        box.min_x = p.x;
    if (p.y > box.max_y)
        box.max_y = p.y;
    if (p.y < box.min_y)
        box.min_y = p.y;
}

void widen_by_square(Extent& box, float x, float y, float half_side) {
    widen(box, {static_cast<float>(x - half_side), static_cast<float>(y - half_side)});
    widen(box, {static_cast<float>(x + half_side), static_cast<float>(y + half_side)});
}

void unite(Extent& box, const Extent& other) {
    widen(box, {other.min_x, other.min_y});
    widen(box, {other.max_x, other.max_y});
}

}  // namespace

// The sum is formed in double and rounded to float once.
PlanePoint Fit::pixel_of(float x, float y) const {
    return {static_cast<float>(static_cast<double>(k) * x + ox),
            static_cast<float>(static_cast<double>(k) * y + oy)};
}

// Each later branch takes off the quarter turns already passed and swaps sine and cosine to match.
// At an angle equal to PI, b is 0 and the offset is exactly (-r, 0), with no rounding residue in
// y.
PlanePoint point_on_circle(float x, float y, float r, float angle) {
    const double radius = r, a = angle;
    double dx = 0, dy = 0;
    if (a < HALF_PI) {
        dx = radius * std::cos(a);
        dy = -radius * std::sin(a);
    } else if (a < PI) {
        const double b = a - HALF_PI;
        dx = -radius * std::sin(b);
        dy = -radius * std::cos(b);
    } else if (a < THREE_HALF_PI) {
        const double b = a - PI;
        dx = -radius * std::cos(b);
        dy = radius * std::sin(b);
    } else {
        const double b = a - THREE_HALF_PI;
        dx = radius * std::sin(b);
        dy = radius * std::cos(b);
    }
    return {static_cast<float>(x + dx), static_cast<float>(y + dy)};
}

Extent arc_extent(float cx, float cy, float r, float start, float end) {
    // Starting at the centre keeps it in the box even for a short arc far from it.
    Extent box{cx, cy, cx, cy};
    // An end that is not above the start in seven digits lies one turn further: 5 to 1 runs to
    // about 7.283, and equal ends give a full circle.
    const float last =
        seven_digit_value(end) > seven_digit_value(start) ? end : static_cast<float>(end + TWO_PI);
    const double span = static_cast<double>(last) - start;
    // Stretches the step so that whole steps fill the span: 0.12 gives n = 2 and a step of 0.06. A
    // span below 0.05 gives n = 0, which must not become a divisor.
    const double n = std::floor(span / SAMPLE_STEP);
    const auto step = static_cast<float>(n == 0 ? SAMPLE_STEP : span / n);
    for (float t = start; t <= last;) {
        // The running angle may pass a full turn, but point_on_circle picks its quadrant from an
        // angle within one.
        const float a = t > TWO_PI ? static_cast<float>(t - TWO_PI) : t;
        widen(box, point_on_circle(cx, cy, r, a));
        if (t == last)
            break;
        const auto next = static_cast<float>(static_cast<double>(t) + step);
        // Clamping makes t hit last exactly, so the arc's end is sampled and the equality test
        // above ends the loop.
        t = next > last ? last : next;
    }
    return box;
}

Extent solution_extent(const ArcAngles& arcs, const CaseSolution& solution,
                       const ContourInput& input, const DisplaySettings& display) {
    Extent box =
        arc_extent(input.x1, input.y1, std::abs(input.r1), arcs.circle_1_start, arcs.circle_1_end);
    unite(box, arc_extent(input.x2, input.y2, std::abs(input.r2), arcs.circle_2_start,
                          arcs.circle_2_end));
    unite(box, arc_extent(solution.centre_x, solution.centre_y, std::abs(input.r3),
                          arcs.third_start, arcs.third_end));
    const float centre_half = display.centre_guard_radius, point_half = display.point_guard_radius;
    widen_by_square(box, input.x1, input.y1, centre_half);
    widen_by_square(box, input.x2, input.y2, centre_half);
    widen_by_square(box, solution.centre_x, solution.centre_y, centre_half);
    widen_by_square(box, solution.touch1_x, solution.touch1_y, point_half);
    widen_by_square(box, solution.touch2_x, solution.touch2_y, point_half);
    return box;
}

Fit fit_extent(const Extent& extent, const PixelRect& window, float margin) {
    const double m = margin;
    const auto w = static_cast<float>(window.right - window.left - 2 * m);
    const auto h = static_cast<float>(window.bottom - window.top - 2 * m);
    const double width = static_cast<double>(extent.max_x) - extent.min_x;
    const double height = static_cast<double>(extent.max_y) - extent.min_y;
    // The smaller ratio wins. A box 40 by 20 at the origin, in a window 100 by 100 with margin 10,
    // has ratios 2 and 4: k = 2, ox = 10, and oy = 10 + (80 - 40) / 2 = 30.
    const auto sx = static_cast<float>(w / width);
    const auto sy = static_cast<float>(h / height);
    Fit fit;
    if (sx < sy) {
        fit.k = sx;
        fit.ox = static_cast<float>(window.left - extent.min_x * fit.k + m);
        fit.oy =
            static_cast<float>(window.top - extent.min_y * fit.k + m + (h - height * fit.k) / 2);
    } else {
        fit.k = sy;
        fit.ox =
            static_cast<float>(window.left - extent.min_x * fit.k + m + (w - width * fit.k) / 2);
        fit.oy = static_cast<float>(window.top - extent.min_y * fit.k + m);
    }
    return fit;
}

bool draws_whole_circle(Radians sector, float scaled_radius, float start, float end) {
    // The ends of a narrow sector also lie close together, so only one above PI may close. Written
    // negated, the test turns away NaN too.
    if (!(sector.value > PI))
        return false;
    if (number_text_buffer(start).view() == number_text_buffer(end).view())
        return true;
    const PlanePoint s = point_on_circle(0, 0, scaled_radius, start);
    const PlanePoint e = point_on_circle(0, 0, scaled_radius, end);
    // Whole pixels are compared, as drawn: a gap of (2, 2) measures 2.83 and closes, (3, 0) does
    // not.
    const double dx = round_half_even(s.x) - round_half_even(e.x);
    const double dy = round_half_even(s.y) - round_half_even(e.y);
    return std::sqrt(dx * dx + dy * dy) < CLOSED_GAP;
}

}  // namespace kontur
