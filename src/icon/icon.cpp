// The figure is given in the units of the 32-pixel drawing and scaled for the
// 48-pixel one, so both show the same circles; larger sizes repeat pixels, which
// keeps the look of the program's own screen.
#include "icon/icon.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "palette/run_palette.h"
#include "present/frame_pixels.h"

namespace kontur {

namespace {

constexpr double FIGURE_UNITS = 32;

struct Circle {
    double x, y, radius;
};

// The third circle holds the two given ones, each touching it from inside.
constexpr Circle THIRD = {16, 16, 12.5};
constexpr double GIVEN_RADIUS_1 = 4.5, GIVEN_RADIUS_2 = 6;
constexpr double GIVEN_ANGLE_1 = 2.9, GIVEN_ANGLE_2 = 5.0;  // radians, counter-clockwise
constexpr double GUARD_RADIUS = 1.5;

// Where a circle of the given radius touching the third from inside lies, and
// the point where they touch (angles counter-clockwise on the screen).
Circle inner_circle(double angle, double radius) {
    const double d = THIRD.radius - radius;
    return {THIRD.x + d * std::cos(angle), THIRD.y - d * std::sin(angle), radius};
}

Circle touching_point(double angle) {
    return {THIRD.x + THIRD.radius * std::cos(angle), THIRD.y - THIRD.radius * std::sin(angle), 0};
}

void draw_figure(Screen& screen, double scale) {
    const auto at = [scale](double units) { return units * scale; };
    const double last = at(FIGURE_UNITS) - 1;
    screen.draw_box(0, 0, last, last, LIGHT_RED);
    const Circle given[] = {inner_circle(GIVEN_ANGLE_1, GIVEN_RADIUS_1),
                            inner_circle(GIVEN_ANGLE_2, GIVEN_RADIUS_2)};
    const Circle touches[] = {touching_point(GIVEN_ANGLE_1), touching_point(GIVEN_ANGLE_2)};
    for (const Circle& t : touches)
        screen.draw_line(at(THIRD.x), at(THIRD.y), at(t.x), at(t.y), LIGHT_RED);
    for (const Circle& g : given)
        screen.draw_circle(at(g.x), at(g.y), at(g.radius), WHITE);
    // The contour's arc of the third circle: the long way round, over the top.
    screen.draw_arc(at(THIRD.x), at(THIRD.y), at(THIRD.radius), WHITE, GIVEN_ANGLE_2,
                    GIVEN_ANGLE_1);
    for (const Circle& c : {given[0], given[1], THIRD})
        screen.draw_circle(at(c.x), at(c.y), at(GUARD_RADIUS), YELLOW);
    for (const Circle& t : touches)
        screen.draw_circle(at(t.x), at(t.y), at(GUARD_RADIUS), LIGHT_CYAN);
}

}  // namespace

IconImage make_icon(int size) {
    const int drawn = size > 0 && size % 48 == 0 ? 48 : 32;
    if (size <= 0 || size % drawn != 0)
        throw std::invalid_argument("no icon of " + std::to_string(size) + " pixels");
    DrawingOnlyDevice device;
    Screen screen(device);
    set_run_palette(screen);
    draw_figure(screen, drawn / FIGURE_UNITS);
    IconImage icon;
    icon.size = size;
    icon.palette = screen.palette();
    icon.attributes.resize(static_cast<std::size_t>(size) * size);
    const int block = size / drawn;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            icon.attributes[static_cast<std::size_t>(y) * size + x] =
                screen.pixel_at(x / block, y / block);
    return icon;
}

std::vector<std::uint32_t> icon_argb(const IconImage& icon) {
    const auto colours = colour_table(icon.palette, PixelLayout::Argb8888);
    std::vector<std::uint32_t> argb(icon.attributes.size());
    for (std::size_t i = 0; i < argb.size(); ++i)
        argb[i] = colours[icon.attributes[i] & 0x0F];
    return argb;
}

}  // namespace kontur
