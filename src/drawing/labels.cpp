/*
 * Names the points of a solution view and finds each name a place by trying spots in a circle
 * round its point and counting the set pixels under them. The screen itself is the record of what
 * is occupied, so the drawing must be painted before the labels are written. Each label is written
 * before the next is placed, which makes later labels avoid earlier ones.
 */
#include "drawing/labels.h"

#include <array>
#include <cmath>
#include <string_view>

#include "drawing/detail/labels.h"

namespace kontur {

namespace {

constexpr float FIRST_DIRECTION = 0.2617994f;  // 15 degrees
// 32 steps of pi/16 make exactly one full turn.
constexpr int DIRECTION_COUNT = 32;
// The label's centre keeps this much space beyond the protection circle.
constexpr float LABEL_CLEARANCE = 4;
// The label box and a ring of one pixel round it.
constexpr int BLOCK_COLUMNS = LABEL_WIDTH + 2, BLOCK_ROWS = LABEL_HEIGHT + 2;
constexpr int BLOCK_PIXELS = BLOCK_ROWS * BLOCK_COLUMNS;

// Bounds are inclusive, hence the - 1: with a margin of 3 and a right edge of 100, x = 87 still
// fits (87 + 10 + 3 = 100) and 88 does not. Only the label box is tested, not the ring round it.
bool leaves_window(float x, float y, const PixelRect& window, float m) {
    return x + (LABEL_WIDTH - 1) + m > window.right || x - m < window.left ||
           y + (LABEL_HEIGHT - 1) + m > window.bottom || y - m < window.top;
}

// The block's pixel columns or rows, each position rounded as every pixel
// position is: a half rounds to even, so the columns of a block at a
// half-pixel position are not all one apart.
template <int N>
std::array<int, N> block_pixels(float start) {
    std::array<int, N> at;
    // The - 1 starts the block on the ring. From a start of 2.5 the first positions 1.5, 2.5 and
    // 3.5 round to 2, 2 and 4.
    for (int i = 0; i < N; ++i)
        at[i] = round_to_int(static_cast<double>(start) - 1 + i);
    return at;
}

int set_pixels_around(const Screen& screen, float x, float y) {
    const auto columns = block_pixels<BLOCK_COLUMNS>(x);
    const auto rows = block_pixels<BLOCK_ROWS>(y);
    int count = 0;
    for (const int row : rows) {
        if (row < 0 || row >= SCREEN_HEIGHT)
            continue;  // off the screen reads as attribute 0
        const std::uint8_t* line = screen.pixels() + row * SCREEN_WIDTH;
        for (const int column : columns)
            if (column >= 0 && column < SCREEN_WIDTH && line[column] != 0)
                ++count;
    }
    return count;
}

}  // namespace

float label_reach(float a, float w, float h) {
    const double half_w = std::floor(w / 2.0), half_h = std::floor(h / 2.0);
    // The box is symmetric, so the direction is folded into the first quarter turn; this needs a
    // to lie in [0, 2pi].
    double folded = a;
    if (folded > PI)
        folded -= PI;
    if (folded > HALF_PI)
        folded = PI - folded;
    // The ray leaves through the top or bottom if it is steeper than the box's diagonal, else
    // through a side. For 11 x 5 the halves are 5 and 2: at 45 degrees the reach is 2 / sin =
    // 2.83, at 0 it is 5. The split also keeps each divisor away from zero.
    if (std::tan(folded) * half_w > half_h)
        return static_cast<float>(half_h / std::sin(folded));
    return static_cast<float>(half_w / std::cos(folded));
}

std::optional<PlanePoint> place_label(const Screen& screen, float px, float py, float g,
                                      const PixelRect& window, float margin) {
    // Starting at the full block with a strict comparison below means that a wholly covered spot
    // is never the best one, and that the earlier of two equal counts stays.
    int best_count = BLOCK_PIXELS;
    std::optional<PlanePoint> best_spot, first_in_bounds;
    float direction = FIRST_DIRECTION;
    for (int i = 0; i < DIRECTION_COUNT; ++i) {
        // Only the last direction passes the full turn: 15 + 31 * 11.25 = 363.75 degrees, which
        // becomes 3.75.
        const float a = direction > TWO_PI ? static_cast<float>(direction - TWO_PI) : direction;
        direction = static_cast<float>(direction + PI_SIXTEENTH);
        const auto reach = static_cast<float>(
            static_cast<double>(label_reach(a, LABEL_WIDTH, LABEL_HEIGHT)) + LABEL_CLEARANCE + g);
        const PlanePoint centre = point_on_circle(px, py, reach, a);
        const PlanePoint spot{static_cast<float>(centre.x - LABEL_CENTRE_X),
                              static_cast<float>(centre.y - LABEL_CENTRE_Y)};
        if (leaves_window(spot.x, spot.y, window, margin))
            continue;
        if (!first_in_bounds)
            first_in_bounds = spot;
        const int count = set_pixels_around(screen, spot.x, spot.y);
        if (count == 0)
            return spot;
        if (count < best_count) {
            best_count = count;
            best_spot = spot;
        }
    }
    // A spot that is covered all over still beats no label, if it is in bounds.
    return best_spot ? best_spot : first_in_bounds;
}

PointLabels point_labels(const CaseSolution& solution, const ContourInput& input,
                         const DisplaySettings& display, const PointNames& names) {
    PointLabels labels;
    const auto add = [&labels](const char* text, float x, float y, float guard_radius) {
        // The text is kept as a pointer, so its characters must outlive the labels. The five slots
        // are just enough for the two calls and the three calls below.
        labels.items[labels.count++] = {text, {x, y}, guard_radius, std::nullopt};
    };
    if (input.point_guard_colour != 0) {
        const float g = display.point_guard_radius;
        add(names.touch_1, solution.touch1_x, solution.touch1_y, g);
        add(names.touch_2, solution.touch2_x, solution.touch2_y, g);
    }
    if (input.centre_guard_colour != 0) {
        const float g = display.centre_guard_radius;
        add(CENTRE_1_NAME, input.x1, input.y1, g);
        add(CENTRE_2_NAME, input.x2, input.y2, g);
        add(names.third_centre, solution.centre_x, solution.centre_y, g);
    }
    return labels;
}

void write_point_labels(Screen& screen, const GlyphFont& font, const PixelRect& window,
                        const Fit& fit, float margin, PointLabels& labels) {
    for (int i = 0; i < labels.count; ++i) {
        PointLabel& label = labels.items[i];
        const PlanePoint point = fit.pixel_of(label.point.x, label.point.y);
        // The guard radius is already in pixels, so unlike the point it does not go through the
        // fit.
        label.corner = place_label(screen, point.x, point.y, label.guard_radius, window, margin);
        if (!label.corner)
            continue;
        float pen_x = label.corner->x;
        draw_text(screen, font, pen_x, label.corner->y, 0.0f, 0.0f, label.text);
    }
}

}  // namespace kontur
