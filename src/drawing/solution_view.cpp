#include "drawing/solution_view.h"

#include <cmath>

#include "drawing/labels.h"
#include "screen/numbers.h"

namespace kontur {

namespace {

constexpr double SAMPLE_STEP = 0.05;
// Ends of a sector closer than this (in whole pixels) close the circle.
constexpr double CLOSED_GAP = 3;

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

// The value a number's free-format text stands for: the number rounded to
// seven significant digits.
double text_value(float x) {
    return parse_number(number_text(x));
}

int attribute_of(float colour) {
    return round_to_int(colour);
}

void draw_sector(Screen& screen, PlanePoint centre, float scaled_radius, float sector_rad,
                 float start, float end, int attribute) {
    if (draws_whole_circle(sector_rad, scaled_radius, start, end))
        screen.draw_circle(centre.x, centre.y, scaled_radius, attribute);
    else
        screen.draw_arc(centre.x, centre.y, scaled_radius, attribute, start, end);
}

void draw_guard(Screen& screen, PlanePoint centre, float radius, int attribute) {
    screen.draw_circle(centre.x, centre.y, radius, attribute);
}

void draw_line_between(Screen& screen, PlanePoint from, PlanePoint to, int attribute) {
    screen.draw_line(from.x, from.y, to.x, to.y, attribute);
}

}  // namespace

PlanePoint Fit::pixel_of(float x, float y) const {
    return {static_cast<float>(static_cast<double>(k) * x + ox),
            static_cast<float>(static_cast<double>(k) * y + oy)};
}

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
    Extent box{cx, cy, cx, cy};
    const float last = text_value(end) > text_value(start) ? end : static_cast<float>(end + TWO_PI);
    const double span = static_cast<double>(last) - start;
    const double n = std::floor(span / SAMPLE_STEP);
    const auto step = static_cast<float>(n == 0 ? SAMPLE_STEP : span / n);
    for (float t = start; t <= last;) {
        const float a = t > TWO_PI ? static_cast<float>(t - TWO_PI) : t;
        widen(box, point_on_circle(cx, cy, r, a));
        if (t == last)
            break;
        const auto next = static_cast<float>(static_cast<double>(t) + step);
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

bool draws_whole_circle(float sector_rad, float scaled_radius, float start, float end) {
    if (!(sector_rad > PI))
        return false;
    if (number_text(start) == number_text(end))
        return true;
    const PlanePoint s = point_on_circle(0, 0, scaled_radius, start);
    const PlanePoint e = point_on_circle(0, 0, scaled_radius, end);
    const double dx = round_half_even(s.x) - round_half_even(e.x);
    const double dy = round_half_even(s.y) - round_half_even(e.y);
    return std::sqrt(dx * dx + dy * dy) < CLOSED_GAP;
}

void draw_solution_view(Screen& screen, const GlyphFont& font, const PixelRect& window,
                        const ArcAngles& arcs, const CaseSolution& solution,
                        const ContourInput& input, const DisplaySettings& display) {
    // A negative radius is drawn as the circle of its size, consistently for
    // the fit, the sector ends and the arcs.
    const float r1 = std::abs(input.r1), r2 = std::abs(input.r2), r3 = std::abs(input.r3);
    const Fit fit =
        fit_extent(solution_extent(arcs, solution, input, display), window, display.view_margin);
    const auto pixel = [&fit](PlanePoint p) { return fit.pixel_of(p.x, p.y); };
    const PlanePoint m1 = fit.pixel_of(input.x1, input.y1);
    const PlanePoint m2 = fit.pixel_of(input.x2, input.y2);
    const PlanePoint c = fit.pixel_of(solution.centre_x, solution.centre_y);
    const PlanePoint t1 = fit.pixel_of(solution.touch1_x, solution.touch1_y);
    const PlanePoint t2 = fit.pixel_of(solution.touch2_x, solution.touch2_y);

    if (input.aux_line_colour != 0) {
        const int aux = attribute_of(input.aux_line_colour);
        const auto on_1 = [&](float a) {
            return pixel(point_on_circle(input.x1, input.y1, r1, a));
        };
        const auto on_2 = [&](float a) {
            return pixel(point_on_circle(input.x2, input.y2, r2, a));
        };
        draw_line_between(screen, m1, on_1(arcs.circle_1_start), aux);
        draw_line_between(screen, m1, on_1(arcs.circle_1_end), aux);
        draw_line_between(screen, c, t1, aux);
        draw_line_between(screen, c, t2, aux);
        draw_line_between(screen, m2, on_2(arcs.circle_2_start), aux);
        draw_line_between(screen, m2, on_2(arcs.circle_2_end), aux);
    }
    if (input.contour_colour != 0) {
        const int contour = attribute_of(input.contour_colour);
        const auto scaled = [&fit](float r) {
            return static_cast<float>(fit.k * static_cast<double>(r));
        };
        draw_sector(screen, m1, scaled(r1), display.sector_rad_1, arcs.circle_1_start,
                    arcs.circle_1_end, contour);
        screen.draw_arc(c.x, c.y, scaled(r3), contour, arcs.third_start, arcs.third_end);
        draw_sector(screen, m2, scaled(r2), display.sector_rad_2, arcs.circle_2_start,
                    arcs.circle_2_end, contour);
    }
    if (input.centre_guard_colour != 0) {
        const int guard = attribute_of(input.centre_guard_colour);
        draw_guard(screen, m1, display.centre_guard_radius, guard);
        draw_guard(screen, m2, display.centre_guard_radius, guard);
        draw_guard(screen, c, display.centre_guard_radius, guard);
    }
    if (input.point_guard_colour != 0) {
        const int guard = attribute_of(input.point_guard_colour);
        draw_guard(screen, t1, display.point_guard_radius, guard);
        draw_guard(screen, t2, display.point_guard_radius, guard);
    }
    draw_point_labels(screen, font, window, fit, solution, input, display);
}

}  // namespace kontur
