// The figures are fixed pixel drawings: each panel is one row of a table,
// drawn lines first, then the circles, then the protection circles on top.
#include "title/example_figures.h"

#include <array>

#include "text/shared_strings.h"
#include "title/detail/example_figures.h"

namespace kontur {

namespace {

constexpr float GUARD_RADIUS = 2;
constexpr float PANEL_SIZE = 75;

// One panel: the third circle with the arc shown of it, the two given circles,
// the ends of the two auxiliary lines from the third centre, the tangency points.
struct ExamplePanel {
    PlanePoint centre;
    float radius;
    float arc_start, arc_end;  // radians, counter-clockwise on the screen
    PlanePoint centre_1;
    float radius_1;
    PlanePoint centre_2;
    float radius_2;
    PlanePoint line_end_a, line_end_b;
    PlanePoint touch_1, touch_2;
};

using ExampleFigure = std::array<ExamplePanel, 4>;

// Panels 3 and 4 of each case swap the angles of panels 1 and 2 and so show
// the complementary arc. Columns: third centre, R, arc start, arc end, centre 1,
// r1, centre 2, r2, line end A, line end B, tangency point 1, tangency point 2.
// clang-format off
constexpr ExampleFigure OPPOSITE = {{
    {{ 11, 264}, 40, 0.537f, 1.312f, { 25, 214}, 12, { 60, 236}, 16,
     { 25, 214}, { 60, 236}, { 22, 226}, { 46, 244}},
    {{135, 202}, 35, 3.89f,  4.666f, {103, 233}, 10, {133, 252}, 15,
     {103, 233}, {133, 252}, {110, 226}, {134, 237}},
    {{191, 241}, 25, 1.312f, 0.537f, {198, 210},  7, {221, 223}, 10,
     {198, 210}, {221, 223}, {197, 217}, {212, 228}},
    {{279, 225}, 23, 4.666f, 3.89f,  {257, 246},  7, {276, 257},  9,
     {257, 246}, {276, 257}, {262, 241}, {277, 248}},
}};

constexpr ExampleFigure SAME_SIDE = {{
    {{353, 249}, 41, 0.184f, 2.016f, {342, 222}, 12, {376, 244}, 17,
     {337, 211}, {393, 241}, {337, 211}, {393, 241}},
    {{448, 220}, 41, 3.186f, 5.018f, {419, 220}, 12, {455, 242}, 17,
     {407, 221}, {460, 258}, {407, 221}, {460, 258}},
    {{518, 233}, 33, 2.016f, 0.184f, {509, 213}, 10, {538, 230}, 13,
     {504, 204}, {551, 228}, {504, 204}, {551, 228}},
    {{597, 235}, 32, 5.018f, 3.186f, {575, 235}, 10, {602, 253}, 13,
     {565, 236}, {606, 266}, {565, 236}, {606, 266}},
}};

constexpr ExampleFigure BETWEEN_1 = {{
    {{ 51, 384}, 41, 1.255f, 2.142f, { 22, 340}, 12, { 57, 361}, 17,
     { 22, 340}, { 61, 344}, { 28, 350}, { 61, 344}},
    {{152, 348}, 41, 3.06f,  3.947f, { 99, 343}, 12, {135, 365}, 17,
     { 99, 343}, {123, 377}, {111, 344}, {123, 377}},
    {{199, 362}, 27, 2.142f, 1.255f, {181, 332},  8, {204, 347}, 11,
     {181, 332}, {207, 336}, {185, 339}, {207, 336}},
    {{283, 356}, 25, 3.947f, 3.06f,  {251, 354},  7, {273, 367}, 10,
     {251, 354}, {266, 374}, {258, 355}, {266, 374}},
}};

constexpr ExampleFigure BETWEEN_2 = {{
    {{330, 363}, 35, 6.24f,  0.726f, {351, 349}, 10, {380, 364}, 15,
     {359, 344}, {380, 364}, {359, 344}, {365, 364}},
    {{427, 324}, 40, 4.477f, 5.246f, {423, 352}, 12, {455, 373}, 16,
     {421, 364}, {455, 373}, {421, 364}, {447, 359}},
    {{509, 357}, 23, 0.726f, 6.24f,  {520, 345},  7, {542, 357},  9,
     {524, 340}, {542, 357}, {524, 340}, {533, 357}},
    {{594, 349}, 25, 5.246f, 4.477f, {589, 366},  7, {612, 379}, 10,
     {587, 373}, {612, 379}, {587, 373}, {607, 371}},
}};
// clang-format on

const ExampleFigure& figure_of(TangencyCase tangency_case) {
    switch (tangency_case) {
        case TangencyCase::Opposite:
            return OPPOSITE;
        case TangencyCase::SameSide:
            return SAME_SIDE;
        case TangencyCase::Between1:
            return BETWEEN_1;
        case TangencyCase::Between2:
            break;
    }
    return BETWEEN_2;
}

// Where each figure stands on the title screen, in drawing order.
struct FigurePlacement {
    TangencyCase tangency_case;
    PlanePoint caption_pen;
    PlanePoint frame;
};

constexpr std::array<FigurePlacement, CASE_COUNT> PLACEMENTS = {{
    {TangencyCase::Opposite, {3, 186}, {2, 194}},
    {TangencyCase::SameSide, {323, 186}, {322, 194}},
    {TangencyCase::Between1, {3, 308}, {2, 316}},
    {TangencyCase::Between2, {323, 308}, {322, 316}},
}};

void draw_panel(Screen& screen, const ExamplePanel& p) {
    screen.draw_line(p.centre, p.line_end_a, LIGHT_RED);
    screen.draw_line(p.centre, p.line_end_b, LIGHT_RED);
    screen.draw_circle(p.centre_1.x, p.centre_1.y, p.radius_1, WHITE);
    screen.draw_arc(p.centre.x, p.centre.y, p.radius, WHITE, p.arc_start, p.arc_end);
    screen.draw_circle(p.centre_2.x, p.centre_2.y, p.radius_2, WHITE);
    for (const PlanePoint& c : {p.centre_1, p.centre_2, p.centre})
        screen.draw_circle(c.x, c.y, GUARD_RADIUS, YELLOW);
    for (const PlanePoint& t : {p.touch_1, p.touch_2})
        screen.draw_circle(t.x, t.y, GUARD_RADIUS, LIGHT_CYAN);
}

}  // namespace

void draw_example_frame(Screen& screen, float left, float top, float panel_width,
                        float panel_height) {
    const double x = left, y = top, w = panel_width, h = panel_height;
    screen.draw_box(x, y, x + 4 * w + 14, y + h + 5, LIGHT_RED);
    screen.draw_box(x + 1, y + 1, x + 4 * w + 13, y + h + 4, YELLOW);
    for (int k = 1; k <= 3; ++k) {
        const double divider = x + k * (w + 3) + 1;
        screen.draw_line(divider, y + 2, divider, y + h + 3, YELLOW);
    }
    for (int k = 0; k < 4; ++k)
        screen.draw_box(x + 2 + k * (w + 3), y + 2, x + w + 3 + k * (w + 3), y + h + 3, LIGHT_RED);
}

void draw_example_figure(Screen& screen, TangencyCase tangency_case) {
    for (const ExamplePanel& panel : figure_of(tangency_case))
        draw_panel(screen, panel);
}

void draw_example_figures(Screen& screen, const GlyphFont& font) {
    const float underline = 1, background = 0;
    for (const FigurePlacement& f : PLACEMENTS) {
        float pen_x = f.caption_pen.x;
        draw_text(screen, font, pen_x, f.caption_pen.y, underline, background,
                  case_caption(case_index_of(f.tangency_case)));
        draw_example_frame(screen, f.frame.x, f.frame.y, PANEL_SIZE, PANEL_SIZE);
        draw_example_figure(screen, f.tangency_case);
    }
}

}  // namespace kontur
