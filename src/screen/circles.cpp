// Circles and arcs: one octant of steps mirrored eight ways, an arc picking
// the steps whose angles lie inside it, and far circles visited only where
// they cross the screen.
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "screen/raster_rules.h"
#include "screen/screen.h"

namespace kontur {

using raster::far;
using raster::require_finite;
using raster::to_pixel;
using raster::valid_attribute;

namespace {

// A circle too large or too far out to walk round: each column and each row
// of the screen (and the ring just outside it) gets the points where the
// circle crosses it, so only what can show is visited.
template <typename Plot>
void visit_far_circle(double cx, double cy, double r, Plot plot) {
    for (int x = -1; x <= SCREEN_WIDTH; ++x) {
        const double dx = std::abs(x - cx);
        if (dx > r)
            continue;
        const double dy = std::sqrt((r - dx) * (r + dx));
        plot(x, cy - dy);
        plot(x, cy + dy);
    }
    for (int y = -1; y <= SCREEN_HEIGHT; ++y) {
        const double dy = std::abs(y - cy);
        if (dy > r)
            continue;
        const double dx = std::sqrt((r - dy) * (r + dy));
        plot(cx - dx, y);
        plot(cx + dx, y);
    }
}

// Angle of a pixel offset seen on the screen: counter-clockwise from +x, y grows downwards.
double screen_angle(int dx, int dy) {
    double a = std::atan2(-static_cast<double>(dy), static_cast<double>(dx));
    if (a < 0)
        a += TWO_PI;  // the same 2 pi as the angles handed in
    return a;
}

bool angle_in_arc(double a, double start, double end) {
    if (start <= end)
        return a >= start && a <= end;
    return a >= start || a <= end;  // the arc passes through angle 0
}

// One octant of a rasterised circle: step k is the offset (k, height(k)) from
// the centre, from k = 0 while k <= height(k), mirrored eight ways.
struct CircleOctant {
    double r;

    int height(int k) const {
        const double rest = r * r - static_cast<double>(k) * k;
        return to_pixel(std::sqrt(rest));
    }
    bool has_step(int k) const { return r * r - static_cast<double>(k) * k >= 0 && k <= height(k); }
    // The steps form a prefix of 0, 1, 2 ...: k grows while height(k) shrinks.
    int step_count() const {
        int k = static_cast<int>(r * 0.7071067811865476);
        while (has_step(k))
            ++k;
        while (k > 0 && !has_step(k - 1))
            --k;
        return k;
    }
};

// One of the eight mirror images of an octant step (k, h).
struct Mirror {
    int kx, hx, ky, hy;
    int x(int k, int h) const { return kx * k + hx * h; }
    int y(int k, int h) const { return ky * k + hy * h; }
};
constexpr Mirror MIRRORS[8] = {{1, 0, 0, 1}, {-1, 0, 0, 1}, {1, 0, 0, -1}, {-1, 0, 0, -1},
                               {0, 1, 1, 0}, {0, -1, 1, 0}, {0, 1, -1, 0}, {0, -1, -1, 0}};

// The steps of one mirror image that lie inside an arc, as at most three runs
// [first, past) of k.
struct StepRuns {
    std::array<std::pair<int, int>, 3> run{};
};

// Which steps of one mirror image lie inside the arc, decided as a pixel-by-pixel
// test of each step's angle would decide it, but with a few angles per image:
// from k = 1 on, the steps' angles grow or shrink steadily (only step 0 can lie
// on the other side of angle 0), so each of the two tests "angle >= start" and
// "angle <= end" changes at most once and a binary search finds where.
// The angles a mirror image's steps from k = 1 on can have: between the
// direction just off its axis and its diagonal, widened by far more than any
// rounding of the angles.
struct AngleRange {
    double low = 0, high = 0;
    bool holds(double a) const { return a >= low && a <= high; }
};

AngleRange angles_of_steps(const Mirror& m) {
    constexpr double OFF_AXIS = 1e-12;  // below 1 / radius of any circle drawn
    constexpr double WIDENING = 1e-9;
    const auto angle_of = [](double x, double y) {
        double a = std::atan2(-y, x);
        return a < 0 ? a + TWO_PI : a;
    };
    const double axis = angle_of(m.hx + OFF_AXIS * m.kx, m.hy + OFF_AXIS * m.ky);
    const double diagonal = angle_of(m.hx + m.kx, m.hy + m.ky);
    return {std::min(axis, diagonal) - WIDENING, std::max(axis, diagonal) + WIDENING};
}

StepRuns steps_inside_arc(const CircleOctant& octant, int count, const Mirror& m,
                          const AngleRange& range, double start, double end) {
    const auto angle = [&](int k) {
        const int h = octant.height(k);
        return screen_angle(m.x(k, h), m.y(k, h));
    };
    StepRuns runs;
    if (angle_in_arc(angle(0), start, end))
        runs.run[0] = {0, 1};
    if (count <= 1)
        return runs;
    if (!range.holds(start) && !range.holds(end)) {
        // Neither end of the arc falls among these steps' angles: they are all
        // inside or all outside, as any angle of the range is.
        if (angle_in_arc((range.low + range.high) / 2, start, end))
            runs.run[1] = {1, count};
        return runs;
    }
    const int last = count - 1;
    const double first_angle = angle(1), last_angle = angle(last);
    // The k in [1, count) for which test holds: a prefix or a suffix.
    const auto where = [&](auto test) -> std::pair<int, int> {
        const bool at_first = test(first_angle);
        if (at_first == test(last_angle))
            return at_first ? std::pair{1, count} : std::pair{1, 1};
        int same = 1, changed = last;  // test(angle(same)) == at_first != test(angle(changed))
        while (changed - same > 1) {
            const int mid = same + (changed - same) / 2;
            (test(angle(mid)) == at_first ? same : changed) = mid;
        }
        return at_first ? std::pair{1, changed} : std::pair{changed, count};
    };
    const auto from_start = where([start](double a) { return a >= start; });
    const auto to_end = where([end](double a) { return a <= end; });
    if (start <= end) {
        runs.run[1] = {std::max(from_start.first, to_end.first),
                       std::min(from_start.second, to_end.second)};
    } else {  // through angle 0: either test suffices
        runs.run[1] = from_start;
        runs.run[2] = to_end;
    }
    return runs;
}

}  // namespace

void Screen::plot_circle_steps(int cx, int cy, double r, int attribute, bool arc, double start,
                               double end) {
    const CircleOctant octant{r};
    const int count = octant.step_count();
    if (!arc) {
        for (int k = 0; k < count; ++k) {
            const int h = octant.height(k);
            for (const Mirror& m : MIRRORS)
                put_pixel(cx + m.x(k, h), cy + m.y(k, h), attribute);
        }
        return;
    }
    // Fixed by the mirror images alone, so worked out once.
    static const std::array<AngleRange, 8> RANGES = [] {
        std::array<AngleRange, 8> ranges;
        for (std::size_t i = 0; i < ranges.size(); ++i)
            ranges[i] = angles_of_steps(MIRRORS[i]);
        return ranges;
    }();
    for (std::size_t i = 0; i < RANGES.size(); ++i) {
        const Mirror& m = MIRRORS[i];
        const StepRuns runs = steps_inside_arc(octant, count, m, RANGES[i], start, end);
        for (const auto& [first, past] : runs.run)
            for (int k = first; k < past; ++k) {
                const int h = octant.height(k);
                put_pixel(cx + m.x(k, h), cy + m.y(k, h), attribute);
            }
    }
}

void Screen::draw_arc(double cx, double cy, double radius, int attribute, double start,
                      double end) {
    require_finite(start, end, "draw_circle");
    rasterise_circle(cx, cy, radius, attribute, true, start, end);
}

void Screen::rasterise_circle(double cx, double cy, double radius, int attribute, bool arc,
                              double start, double end) {
    require_finite(cx, cy, "draw_circle");
    if (!std::isfinite(radius))
        throw ScreenFault("draw_circle: radius is not a finite number");
    changed();
    const double r = std::abs(radius);  // a negative radius draws the circle of its size
    if (far(cx) || far(cy) || far(r)) {
        const double centre_x = round_half_even(cx), centre_y = round_half_even(cy);
        const int colour = valid_attribute(attribute);
        visit_far_circle(centre_x, centre_y, r, [&](double px, double py) {
            if (px < -0.5 || py < -0.5 || px > SCREEN_WIDTH || py > SCREEN_HEIGHT)
                return;
            const int x = to_pixel(px), y = to_pixel(py);
            double a = std::atan2(centre_y - y, x - centre_x);
            if (a < 0)
                a += TWO_PI;
            if (!arc || angle_in_arc(a, start, end))
                put_pixel(x, y, colour);
        });
        return;
    }
    const int x0 = to_pixel(cx), y0 = to_pixel(cy);
    // Nothing of a circle that lies wholly off the screen can show.
    if (x0 + r < -1 || x0 - r > SCREEN_WIDTH || y0 + r < -1 || y0 - r > SCREEN_HEIGHT)
        return;
    const double corner = std::hypot(std::max(std::abs(x0), std::abs(x0 - SCREEN_WIDTH)),
                                     std::max(std::abs(y0), std::abs(y0 - SCREEN_HEIGHT)));
    if (r > corner + 2)
        return;  // the whole screen lies inside the circle
    plot_circle_steps(x0, y0, r, valid_attribute(attribute), arc, start, end);
}

void Screen::draw_circle(double cx, double cy, double radius, int attribute) {
    rasterise_circle(cx, cy, radius, attribute, false, 0, 0);
}

}  // namespace kontur
