// Lines, boxes, fills and blocks: the raster operations on straight edges.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "screen/raster_rules.h"
#include "screen/screen.h"

namespace kontur {

using raster::far;
using raster::on_screen;
using raster::require_finite;
using raster::to_pixel;
using raster::valid_attribute;

namespace {

// Liang-Barsky clip of a segment to a box; false when nothing remains.
bool clip_segment(double& x1, double& y1, double& x2, double& y2, double lo_x, double lo_y,
                  double hi_x, double hi_y) {
    double t0 = 0, t1 = 1;
    const double dx = x2 - x1, dy = y2 - y1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 - lo_x, hi_x - x1, y1 - lo_y, hi_y - y1};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    const double nx1 = x1 + t0 * dx, ny1 = y1 + t0 * dy;
    x2 = x1 + t1 * dx;
    y2 = y1 + t1 * dy;
    x1 = nx1;
    y1 = ny1;
    return true;
}

}  // namespace

// --- Raster operations ---------------------------------------------------------

void Screen::put_pixel(int x, int y, int attribute) {
    if (!on_screen(x, y))
        return;
    pixels_[y * SCREEN_WIDTH + x] = static_cast<std::uint8_t>(attribute);
}

void Screen::draw_line(double x1, double y1, double x2, double y2, int attribute) {
    require_finite(x1, y1, "draw_line");
    require_finite(x2, y2, "draw_line");
    changed();
    attribute = valid_attribute(attribute);
    // Clipped before the ends become whole pixels, so a far end keeps the
    // line's direction whatever its size.
    if (far(x1) || far(y1) || far(x2) || far(y2)) {
        if (!clip_segment(x1, y1, x2, y2, -2, -2, SCREEN_WIDTH + 1, SCREEN_HEIGHT + 1))
            return;
    }
    int ax = to_pixel(x1), ay = to_pixel(y1), bx = to_pixel(x2), by = to_pixel(y2);
    const auto value = static_cast<std::uint8_t>(attribute);
    if (ay == by) {  // a row: every pixel from one end to the other
        if (ay >= 0 && ay < SCREEN_HEIGHT)
            fill_rows(std::max(std::min(ax, bx), 0), std::min(std::max(ax, bx), SCREEN_RIGHT), ay,
                      ay, value);
        return;
    }
    if (ax == bx) {  // a column
        if (ax >= 0 && ax < SCREEN_WIDTH)
            fill_rows(ax, ax, std::max(std::min(ay, by), 0),
                      std::min(std::max(ay, by), SCREEN_BOTTOM), value);
        return;
    }
    const long dx = std::labs(static_cast<long>(bx) - ax);
    const long dy = -std::labs(static_cast<long>(by) - ay);
    const int sx = ax < bx ? 1 : -1, sy = ay < by ? 1 : -1;
    long err = dx + dy;
    // Every pixel lies in the box of the two ends: when both are on the screen,
    // no pixel needs the clipping test.
    const bool inside = on_screen(ax, ay) && on_screen(bx, by);
    for (;;) {
        if (inside)
            pixels_[ay * SCREEN_WIDTH + ax] = value;
        else
            put_pixel(ax, ay, attribute);
        if (ax == bx && ay == by)
            break;
        const long e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            ax += sx;
        }
        if (e2 <= dx) {
            err += dx;
            ay += sy;
        }
    }
}

void Screen::draw_box(double x1, double y1, double x2, double y2, int attribute) {
    draw_line(x1, y1, x2, y1, attribute);
    draw_line(x2, y1, x2, y2, attribute);
    draw_line(x2, y2, x1, y2, attribute);
    draw_line(x1, y2, x1, y1, attribute);
}

void Screen::fill_box(double x1, double y1, double x2, double y2, int attribute) {
    require_finite(x1, y1, "fill_box");
    require_finite(x2, y2, "fill_box");
    changed();
    const auto clamp_x = [](double v) { return std::clamp(to_pixel(v), -1, SCREEN_WIDTH); };
    const auto clamp_y = [](double v) { return std::clamp(to_pixel(v), -1, SCREEN_HEIGHT); };
    int left = clamp_x(x1), right = clamp_x(x2), top = clamp_y(y1), bottom = clamp_y(y2);
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, SCREEN_RIGHT);
    bottom = std::min(bottom, SCREEN_BOTTOM);
    fill_rows(left, right, top, bottom, static_cast<std::uint8_t>(valid_attribute(attribute)));
}

void Screen::fill_rows(int left, int right, int top, int bottom, std::uint8_t value) {
    if (left > right || top > bottom)
        return;
    std::uint8_t* first = pixels_.data() + top * SCREEN_WIDTH + left;
    const auto width = static_cast<std::size_t>(right - left + 1);
    if (width == SCREEN_WIDTH) {  // whole rows lie end to end
        std::memset(first, value, width * static_cast<std::size_t>(bottom - top + 1));
        return;
    }
    if (width == 1) {  // a column: one store a row, no library call a pixel
        for (int y = top; y <= bottom; ++y, first += SCREEN_WIDTH)
            *first = value;
        return;
    }
    for (int y = top; y <= bottom; ++y, first += SCREEN_WIDTH)
        std::memset(first, value, width);
}

void Screen::flood_fill(double x, double y, int paint, int border) {
    require_finite(x, y, "flood_fill");
    const int sx = to_pixel(x), sy = to_pixel(y);
    if (sx < 0 || sy < 0 || sx >= SCREEN_WIDTH || sy >= SCREEN_HEIGHT)
        return;
    paint = valid_attribute(paint);
    border = valid_attribute(border);
    if (pixels_[sy * SCREEN_WIDTH + sx] == border)
        return;
    changed();
    // Every 4-connected pixel that is not border is painted, including pixels
    // that already hold the paint attribute, so a visited map is kept: a pixel
    // is visited when its entry holds this fill's mark, so the map is cleared
    // only once in 255 fills.
    if (++fill_mark_ == 0) {
        std::fill(fill_seen_.begin(), fill_seen_.end(), 0);
        fill_mark_ = 1;
    }
    const std::uint8_t mark = fill_mark_;
    std::vector<std::uint8_t>& seen = fill_seen_;
    std::vector<int>& stack = fill_stack_;  // its capacity, every pixel once, is kept
    stack.clear();
    stack.push_back(sy * SCREEN_WIDTH + sx);
    seen[static_cast<std::size_t>(stack.back())] = mark;
    while (!stack.empty()) {
        const int at = stack.back();
        stack.pop_back();
        pixels_[at] = static_cast<std::uint8_t>(paint);
        const int px = at % SCREEN_WIDTH, py = at / SCREEN_WIDTH;
        const int next[4][2] = {{px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}};
        for (const auto& n : next) {
            if (n[0] < 0 || n[1] < 0 || n[0] >= SCREEN_WIDTH || n[1] >= SCREEN_HEIGHT)
                continue;
            const int index = n[1] * SCREEN_WIDTH + n[0];
            if (seen[index] == mark || pixels_[index] == border)
                continue;
            seen[index] = mark;
            stack.push_back(index);
        }
    }
}

void Screen::xor_block(int left, int top, int width, int height, const std::uint8_t* attributes,
                       int stride) {
    if (!raster::block_on_screen(left, top, width, height))
        throw ScreenFault("xor_block: block does not lie wholly on the screen");
    changed();
    const std::size_t first = static_cast<std::size_t>(top * SCREEN_WIDTH + left);
    const std::size_t last_row = first + static_cast<std::size_t>((height - 1) * SCREEN_WIDTH);
    if (stride == XOR_WORD && last_row + XOR_WORD <= pixels_.size()) {
        // A row of up to 8 pixels as one word: the bytes past the width are 0
        // and leave the pixels after the block (even on the next row) alone.
        for (int row = 0; row < height; ++row) {
            std::uint8_t* line = pixels_.data() + first + row * SCREEN_WIDTH;
            std::uint64_t screen_word, image_word;
            std::memcpy(&screen_word, line, XOR_WORD);
            std::memcpy(&image_word, attributes + row * XOR_WORD, XOR_WORD);
            screen_word ^= image_word;
            std::memcpy(line, &screen_word, XOR_WORD);
        }
        return;
    }
    for (int row = 0; row < height; ++row) {
        std::uint8_t* line = pixels_.data() + first + row * SCREEN_WIDTH;
        const std::uint8_t* source = attributes + row * stride;
        for (int col = 0; col < width; ++col)
            line[col] ^= source[col];
    }
}

}  // namespace kontur
