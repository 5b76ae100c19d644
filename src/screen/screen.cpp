#include "screen/screen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "model/model.h"
#include "screen/keys.h"
#include "screen/text_font.h"

namespace kontur {

namespace {

// Coordinates further out than this are clipped before rasterising, so a
// wildly scaled picture costs no more than one that fits.
constexpr double FAR_LIMIT = 1.0e6;

bool far(double v) {
    return std::abs(v) > FAR_LIMIT;
}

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

void require_finite(double a, double b, const char* what) {
    if (!std::isfinite(a) || !std::isfinite(b))
        throw ScreenFault(std::string(what) + ": position is not a finite number");
}

int to_pixel(double v) {
    return round_to_int(v);
}

bool on_screen(int x, int y) {
    return x >= 0 && y >= 0 && x < SCREEN_WIDTH && y < SCREEN_HEIGHT;
}

int valid_attribute(int attribute) {
    return attribute & 0x0F;
}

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

Palette vga_default_palette() {
    static constexpr std::uint8_t RGB[ATTRIBUTE_COUNT][3] = {
        {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
        {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
        {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
    Palette palette;
    for (int i = 0; i < ATTRIBUTE_COUNT; ++i)
        palette[i] = {RGB[i][0], RGB[i][1], RGB[i][2]};
    return palette;
}

std::uint8_t channel_to_8bit(std::uint8_t six_bit) {
    return static_cast<std::uint8_t>((std::min<int>(six_bit, 63) * 255 + 31) / 63);
}

Screen::Screen(Device& device)
    : device_(device),
      pixels_(SCREEN_WIDTH * SCREEN_HEIGHT, 0),
      palette_(vga_default_palette()),
      fill_seen_(SCREEN_WIDTH * SCREEN_HEIGHT, 0) {
    fill_stack_.reserve(SCREEN_WIDTH * SCREEN_HEIGHT);  // each pixel is pushed at most once
}

// --- Mode and whole-screen state -------------------------------------------

void Screen::set_graphics_mode(bool on) {
    changed();
    graphics_ = on;
    palette_ = vga_default_palette();
    std::fill(pixels_.begin(), pixels_.end(), 0);
    row_ = column_ = 1;
}

void Screen::clear_screen() {
    changed();
    fill_rows(0, SCREEN_WIDTH - 1, 0, SCREEN_HEIGHT - 1, 0);
    row_ = column_ = 1;
}

void Screen::set_palette(int attribute, int red, int green, int blue) {
    if (attribute < 0 || attribute >= ATTRIBUTE_COUNT)
        throw ScreenFault("palette attribute out of range");
    changed();
    auto channel = [](int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 63)); };
    palette_[attribute] = {channel(red), channel(green), channel(blue)};
}

// --- Text grid -------------------------------------------------------------

void Screen::set_text_colour(int attribute) {
    text_colour_ = valid_attribute(attribute);
}

void Screen::locate(int row, int column) {
    if (row < 1 || row > TEXT_ROWS || column < 1 || column > TEXT_COLUMNS)
        throw ScreenFault("cursor position out of range");
    row_ = row;
    column_ = column;
}

void Screen::draw_cell(int row, int column, unsigned char code, int attribute) {
    changed();
    const TextGlyph& glyph = TEXT_FONT[code];
    const int left = (column - 1) * CELL_WIDTH;
    const int top = (row - 1) * CELL_HEIGHT;
    for (int y = 0; y < CELL_HEIGHT; ++y) {
        std::uint8_t* line = &pixels_[(top + y) * SCREEN_WIDTH + left];
        for (int x = 0; x < CELL_WIDTH; ++x)
            line[x] = (glyph[y] & (0x80 >> x)) ? static_cast<std::uint8_t>(attribute) : 0;
    }
}

void Screen::scroll_up() {
    changed();
    const int band = CELL_HEIGHT * SCREEN_WIDTH;
    std::copy(pixels_.begin() + band, pixels_.end(), pixels_.begin());
    std::fill(pixels_.end() - band, pixels_.end(), 0);
}

void Screen::line_end() {
    column_ = 1;
    if (row_ < TEXT_ROWS)
        ++row_;
    else
        scroll_up();
}

void Screen::write_char(unsigned char code) {
    if (column_ > TEXT_COLUMNS)
        line_end();  // wrap: the previous character filled column 80
    draw_cell(row_, column_, code, text_colour_);
    ++column_;
}

void Screen::print_text(std::string_view text, bool end_line) {
    for (char c : text)
        write_char(static_cast<unsigned char>(c));
    if (end_line)
        line_end();
}

void Screen::print_spaces(int count) {
    for (int i = 0; i < count; ++i)
        write_char(' ');
}

std::string Screen::read_field() {
    std::string typed;
    for (;;) {
        std::string key = poll_key();
        if (key.empty())
            continue;
        if (key == KEY_ENTER)
            break;
        if (key == KEY_BACKSPACE) {
            if (typed.empty())
                continue;
            typed.pop_back();
            column_ = std::min(column_, TEXT_COLUMNS + 1) - 1;
            draw_cell(row_, column_, ' ', text_colour_);
            continue;
        }
        if (key.size() != 1)
            continue;  // keys without a character
        const unsigned char code = static_cast<unsigned char>(key[0]);
        if (code < 32 || code == 127)
            continue;
        if (column_ > TEXT_COLUMNS)
            continue;  // typing stops at the last column
        typed.push_back(key[0]);
        draw_cell(row_, column_, code, text_colour_);
        ++column_;
    }
    line_end();
    const auto first = typed.find_first_not_of(' ');
    if (first == std::string::npos)
        return "";
    const auto last = typed.find_last_not_of(' ');
    return typed.substr(first, last - first + 1);
}

// --- Keyboard and tone -------------------------------------------------------

std::string Screen::poll_key() {
    device_.present(frame());
    return device_.poll_key();
}

void Screen::flush_keyboard() {
    device_.flush_keyboard();
}

void Screen::beep() {
    device_.beep(BEEP_FREQUENCY, BEEP_SECONDS);
}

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
            fill_rows(std::max(std::min(ax, bx), 0), std::min(std::max(ax, bx), SCREEN_WIDTH - 1),
                      ay, ay, value);
        return;
    }
    if (ax == bx) {  // a column
        if (ax >= 0 && ax < SCREEN_WIDTH)
            fill_rows(ax, ax, std::max(std::min(ay, by), 0),
                      std::min(std::max(ay, by), SCREEN_HEIGHT - 1), value);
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
    right = std::min(right, SCREEN_WIDTH - 1);
    bottom = std::min(bottom, SCREEN_HEIGHT - 1);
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

int Screen::read_pixel(double x, double y) const {
    require_finite(x, y, "read_pixel");
    const int px = to_pixel(x), py = to_pixel(y);
    if (px < 0 || py < 0 || px >= SCREEN_WIDTH || py >= SCREEN_HEIGHT)
        return 0;
    return pixels_[py * SCREEN_WIDTH + px];
}

ImageSize image_size(std::span<const std::uint8_t> image) {
    if (image.size() < 4)
        return {};
    return {image[0] | (image[1] << 8), image[2] | (image[3] << 8)};
}

namespace {

int plane_bytes(ImageSize size) {
    return (size.width + 7) / 8;
}

}  // namespace

std::size_t image_bytes(ImageSize size) {
    return 4 +
           4 * static_cast<std::size_t>(plane_bytes(size)) * static_cast<std::size_t>(size.height);
}

int image_attribute(std::span<const std::uint8_t> image, ImageSize size, int row, int column) {
    const int bytes_per_plane = plane_bytes(size);
    const std::uint8_t* planes =
        image.data() + 4 + 4 * static_cast<std::size_t>(bytes_per_plane) * row;
    const int byte = column / 8;
    const int bit = 0x80 >> (column % 8);
    int attribute = 0;
    for (int plane = 0; plane < 4; ++plane)
        if (planes[plane * bytes_per_plane + byte] & bit)
            attribute |= 1 << plane;
    return attribute;
}

namespace {

bool block_on_screen(int left, int top, int width, int height) {
    return left >= 0 && top >= 0 && left <= SCREEN_WIDTH - width && top <= SCREEN_HEIGHT - height;
}

}  // namespace

void Screen::put_image(double x, double y, std::span<const std::uint8_t> image) {
    require_finite(x, y, "put_image");
    if (image.size() < 4)
        throw ScreenFault("put_image: image has no header");
    const ImageSize size = image_size(image);
    if (image.size() < image_bytes(size))
        throw ScreenFault("put_image: image data is short");
    const int left = to_pixel(x), top = to_pixel(y);
    if (!block_on_screen(left, top, size.width, size.height))
        throw ScreenFault("put_image: image does not lie wholly on the screen");
    changed();
    for (int row = 0; row < size.height; ++row)
        for (int col = 0; col < size.width; ++col)
            pixels_[(top + row) * SCREEN_WIDTH + left + col] ^=
                static_cast<std::uint8_t>(image_attribute(image, size, row, col));
}

void Screen::xor_block(int left, int top, int width, int height, const std::uint8_t* attributes,
                       int stride) {
    if (!block_on_screen(left, top, width, height))
        throw ScreenFault("put_image: image does not lie wholly on the screen");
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
