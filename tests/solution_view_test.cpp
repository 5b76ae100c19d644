/*
 * Checks how one solution of the circle problem becomes pixels, from single formulas up to whole
 * captioned windows. The early tests feed worked numbers to the small steps; the later ones paint
 * on a fresh ScriptedScreen and read pixels back. Both follow one chain: touch directions give the
 * arc angles, arcs and guard squares give an extent, extent and window give a Fit, and the Fit
 * turns plane coordinates into pixels. A test that looks for a particular pixel works out that Fit
 * again itself, so it has to use the same arcs, solution, input, settings, window and margin as
 * the drawing. Y grows downwards in the plane as on the screen, so small positive angles have
 * negative y.
 */
#include "drawing/solution_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "app/program_state.h"
#include "calculation/calculation.h"
#include "calculation/detail/calculation.h"
#include "drawing/angles.h"
#include "drawing/case_views.h"
#include "drawing/detail/case_views.h"
#include "drawing/detail/labels.h"
#include "drawing/detail/solution_view.h"
#include "drawing/labels.h"
#include "drawing/solution_drawing.h"
#include "geometry/geometry.h"
#include "support/example_input.h"
#include "support/pictures.h"

namespace kontur {
namespace {

using testing::count_drawn;
using testing::glyph_lines_alone;
using testing::Pixels;
using testing::ScriptedScreen;

// Both edges belong to a window, and the two views share column 231. Each is 231 pixels from edge
// to edge, so a margin of 7 on both sides leaves 217 for the picture.
constexpr PixelRect VIEW_1{0, 8, 231, 239};
constexpr PixelRect VIEW_2{231, 8, 462, 239};
// Rounded to single precision because the sector angles compared with it are floats.
const float WHOLE_TURN = static_cast<float>(360.0f * PI / 180.0);

// The settings a calculation with the starting sector angles draws with.
DisplaySettings page_display() {
    DisplaySettings d;
    // The sectors go in as 60 before prepare_display_settings runs. A test that needs another
    // sector writes radians into the prepared copy and does not prepare it again.
    d.sector_rad_1 = d.sector_rad_2 = 60;
    prepare_display_settings(d);
    return d;
}

// One solution drawn into a window of view 1, as a case view draws it.
void draw_solution_view(Screen& screen, const PixelRect& window, const ArcAngles& arcs,
                        const CaseSolution& solution, const ContourInput& input,
                        const DisplaySettings& display) {
    // Description and painting are separate steps: everything that depends on the window, arcs and
    // settings is settled in the drawing before a pixel is set.
    SolutionDrawing drawing =
        describe_solution(window, arcs, solution, input, display, view_point_names(0));
    paint_solution(screen, testing::built_font(), drawing);
}

// A case that cannot be solved is reported but does not stop the loop, so the caller still gets
// the results and may fail again further on. All cases write into the same results object.
CaseResults solve_all(const ContourInput& input) {
    CaseResults results;
    for (TangencyCase c : ALL_CASES)
        EXPECT_TRUE(compute_case(c, input, results));
    return results;
}

// 0, 1, 2 for the outer, middle and inner ring of a window, -1 elsewhere.
int ring_of(const PixelRect& w, int x, int y) {
    // Each ring is the border of the window shrunk by one more pixel on every side. For VIEW_1 the
    // pixel (1, 100) lies inside ring 0 but on none of its edges; ring 1 has its left edge at 1,
    // so the answer is 1.
    for (int ring = 0; ring < 3; ++ring) {
        const int l = static_cast<int>(w.left) + ring, t = static_cast<int>(w.top) + ring;
        const int r = static_cast<int>(w.right) - ring, b = static_cast<int>(w.bottom) - ring;
        const bool inside = x >= l && x <= r && y >= t && y <= b;
        if (inside && (x == l || x == r || y == t || y == b))
            return ring;
    }
    return -1;
}

// --- Pure geometry of the view ------------------------------------------------

TEST(LabelReach, DistanceToTheEdgeOfTheLabelBox) {
    struct Row {
        double a, reach;
    };
    // The label box reaches 5 sideways and 2 up or down from its centre, so the distance is the
    // smaller of 5/|cos a| and 2/|sin a|. They meet at the corner, atan(2/5), with sqrt(25 + 4) =
    // 5.385. At 2.5 rad the ray is 0.64 rad from the horizontal, steeper than the corner's 0.38,
    // so the height decides.
    const Row rows[] = {
        {0, 5},
        {0.2617994, 5 / std::cos(0.2617994)},
        {std::atan(0.4), std::sqrt(29.0)},  // through the corner
        {1.0471976, 2 / std::sin(1.0471976)},
        {HALF_PI, 2},
        {PI, 5},
        {PI + 0.2617994, 5 / std::cos(0.2617994)},
        {2.5, 2 / std::sin(PI - 2.5)},
        {THREE_HALF_PI, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "a = " << row.a);
        EXPECT_NEAR(label_reach(static_cast<float>(row.a), LABEL_WIDTH, LABEL_HEIGHT), row.reach,
                    1e-5);
    }
}

TEST(Fit, PictureTouchesTheMarginOnTheTightSideAndIsCentredOnTheOther) {
    struct Row {
        const char* what;
        Extent extent;
        PixelRect window;
        float k, ox, oy;
    };
    // The scale is the smaller of the two ratios of free space to extent. For the first row 217 /
    // 10 = 21.7 wins over 217 / 5; the picture is then 108.5 high and half of the 108.5 left over
    // goes above it. The offset is where the plane's origin lands, so an extent starting at -4
    // adds 4 * k to it.
    const Row rows[] = {
        {"wide, quarter view", {0, 0, 10, 5}, VIEW_1, 21.7f, 7, 8 + 7 + (217 - 108.5f) / 2},
        {"tall, quarter view",
         {-4, -4, 4, 12},
         VIEW_1,
         13.5625f,
         4 * 13.5625f + 7 + 54.25f,
         8 + 4 * 13.5625f + 7},
        {"square, quarter view", {0, 0, 8, 8}, VIEW_1, 27.125f, 7, 15},
        {"wide, second view", {0, 0, 10, 5}, VIEW_2, 21.7f, 238, 8 + 7 + (217 - 108.5f) / 2},
        {"wide, enlarged", {0, 0, 10, 5}, ENLARGED_WINDOW, 44.8f, 7, 8 + 7 + 112},
        {"tall, enlarged", {-4, -4, 4, 12}, ENLARGED_WINDOW, 28, 4 * 28 + 7 + 112, 8 + 112 + 7},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The last argument is the margin in pixels, the same 7 that the expected offsets contain.
        const Fit fit = fit_extent(row.extent, row.window, 7);
        EXPECT_FLOAT_EQ(fit.k, row.k);
        EXPECT_NEAR(fit.ox, row.ox, 1e-4);
        EXPECT_NEAR(fit.oy, row.oy, 1e-4);
    }
}

TEST(PointOnCircle, EveryQuadrantCountsCounterClockwiseOnTheScreen) {
    struct Row {
        double a, x, y;
    };
    // The angle turns from the positive x axis towards the top of the screen. At 0.5 rad the point
    // is above the centre, y = -0.96, and at three quarters of a turn it is below, y = 2.
    const Row rows[] = {
        {0, 3, 0},
        {0.5, 1 + 2 * std::cos(0.5), -2 * std::sin(0.5)},
        {2.0, 1 + 2 * std::cos(2.0), -2 * std::sin(2.0)},
        {4.0, 1 + 2 * std::cos(4.0), -2 * std::sin(4.0)},
        {6.0, 1 + 2 * std::cos(6.0), -2 * std::sin(6.0)},
        {THREE_HALF_PI, 1, 2},
    };
    for (const Row& row : rows) {
        const PlanePoint p = point_on_circle(1, 0, 2, static_cast<float>(row.a));
        EXPECT_NEAR(p.x, row.x, 1e-6) << "a = " << row.a;
        EXPECT_NEAR(p.y, row.y, 1e-6) << "a = " << row.a;
    }
}

// Every quadrant is evaluated in double from the single-precision inputs, so
// the point is the single-precision number nearest to the exact one. The
// quadrants are measured from the program's pi, so the exact angle is the
// reduced angle plus the true quarter turns.
TEST(PointOnCircle, EveryQuadrantRoundsOnlyOnce) {
    const float r = 999.999f;
    // A float that is the nearest one to the exact value is at most half a float step away from
    // it. Near 999.999 the steps are 2^-14, about 6.1e-5, so 3.05e-5 is allowed; a second rounding
    // on the way could exceed that. The factor 1 + 1e-6 leaves room for the error of the double
    // arithmetic in the check itself.
    const auto nearest = [](float got, double exact) {
        const double half_ulp =
            (std::nextafter(got, std::numeric_limits<float>::infinity()) - double{got}) / 2;
        return std::abs(got - exact) <= half_ulp * (1 + 1e-6);
    };
    const double quadrant_starts[] = {0, HALF_PI, PI, THREE_HALF_PI};
    for (int i = 0; i < 20000; ++i) {
        const float a = static_cast<float>(i * (TWO_PI / 20000));
        // Searches down from the last quadrant. Since a is never negative, the search stops at 0
        // at the latest; i = 7500 gives a = 2.356, which passes 3 and 2 and stops at 1.
        int quadrant = 3;
        while (a < quadrant_starts[quadrant])
            --quadrant;
        const double exact = a - quadrant_starts[quadrant] + quadrant * std::numbers::pi / 2;
        const PlanePoint p = point_on_circle(0, 0, r, a);
        // ASSERT rather than EXPECT, so that a broken formula gives one message instead of
        // thousands.
        ASSERT_TRUE(nearest(p.x, r * std::cos(exact))) << "x at a = " << a;
        ASSERT_TRUE(nearest(p.y, -r * std::sin(exact))) << "y at a = " << a;
    }
}

// Sampled about every 0.05 rad, so a box may fall short of an extreme point
// by 1 - cos 0.025; the ends themselves are always sampled exactly.
TEST(ArcExtent, HoldsTheCentreAndTheArcWithItsLastSampleOnTheEnd) {
    struct Row {
        const char* what;
        float start, end;
        Extent box;
        double tolerance;
    };
    // The centre (0, 0) belongs to every box, which is where the zeros come from. The arc from 5.5
    // to 0.5 runs on through angle 0, so it reaches x = 1 although neither end does. Ends one
    // float step apart count as equal and give the whole circle. The tolerance is 1e-6 where the
    // extremes lie on the ends or the centre, and 4e-4 where a sample may miss them by 1 - cos
    // 0.025 = 3.1e-4.
    const Row rows[] = {
        {"quarter", 0, static_cast<float>(HALF_PI), {0, -1, 1, 0}, 1e-6},
        {"equal ends: whole circle", 1, 1, {-1, -1, 1, 1}, 4e-4},
        {"equal text: whole circle", 1, 1.00000012f, {-1, -1, 1, 1}, 4e-4},
        {"through zero", 5.5f, 0.5f, {0, -std::sin(0.5f), 1, -std::sin(5.5f)}, 4e-4},
        {"short, end off the step", 0.3f, 0.37f, {0, -std::sin(0.37f), std::cos(0.3f), 0}, 1e-6},
        {"half below", static_cast<float>(PI), 0, {-1, 0, 1, 1}, 4e-4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const Extent e = arc_extent(0, 0, 1, row.start, row.end);
        EXPECT_NEAR(e.min_x, row.box.min_x, row.tolerance);
        EXPECT_NEAR(e.min_y, row.box.min_y, row.tolerance);
        EXPECT_NEAR(e.max_x, row.box.max_x, row.tolerance);
        EXPECT_NEAR(e.max_y, row.box.max_y, row.tolerance);
    }
}

// A hand-made picture: a big whole circle 1, small circle 2 and third circle.
struct HandMade {
    ContourInput input;
    CaseSolution solution;
    ArcAngles arcs;
};

// The numbers are chosen for easy extents and do not form a real tangency: the third centre (15,
// 20) is 25 from M1, while radii 10 and 2 would need 12 or 8. The solution lists the third centre,
// then the touching points (10, 0) and (29, 0).
HandMade big_circle_one(float sector_1) {
    HandMade h;
    h.input.x1 = 0, h.input.y1 = 0, h.input.r1 = 10;
    h.input.x2 = 30, h.input.y2 = 0, h.input.r2 = 1;
    h.input.r3 = 2;
    h.solution = {15, 20, 10, 0, 29, 0};
    h.arcs.circle_1_start = 0;
    h.arcs.circle_1_end = sector_end_angle(0, Radians{sector_1});
    // Circle 2 and the third circle get short arcs that stay within the guard squares, so they
    // never decide the extent.
    h.arcs.circle_2_start = 0, h.arcs.circle_2_end = 0.1f;
    h.arcs.third_start = static_cast<float>(PI), h.arcs.third_end = static_cast<float>(3 * HALF_PI);
    return h;
}

TEST(SolutionExtent, HoldsTheArcsAndTheGuardSquares) {
    const DisplaySettings display = page_display();
    HandMade h = big_circle_one(WHOLE_TURN);
    // Guard squares reach 4 plane units from their point: 30 + 4 = 34 for M2 and 20 + 4 = 24 for
    // C. Circle 1 gives the other two sides at -10, with a tolerance scaled by its radius: 10 *
    // 3.1e-4 = 3.1e-3.
    const Extent e = solution_extent(h.arcs, h.solution, h.input, display);
    EXPECT_NEAR(e.min_x, -10, 4e-3);  // circle 1, sampled
    EXPECT_NEAR(e.min_y, -10, 4e-3);
    EXPECT_FLOAT_EQ(e.max_x, 34);  // guard square of M2
    EXPECT_FLOAT_EQ(e.max_y, 24);  // guard square of C

    h.input.r1 = -10;  // drawn as its size
    const Extent negative = solution_extent(h.arcs, h.solution, h.input, display);
    EXPECT_FLOAT_EQ(negative.min_x, e.min_x);
    EXPECT_FLOAT_EQ(negative.min_y, e.min_y);

    // With radius 1 the circle reaches only to -1, so the guard square of M1 at 0 - 4 takes over.
    // The arc angles do not depend on the radius and can stay.
    h.input.r1 = 1;  // small circles: the guard squares decide
    const Extent small = solution_extent(h.arcs, h.solution, h.input, display);
    EXPECT_FLOAT_EQ(small.min_x, -4);
    EXPECT_FLOAT_EQ(small.min_y, -4);
}

TEST(WholeCircleRule, SectorAbovePiWithEndsTogetherClosesTheCircle) {
    const float half = static_cast<float>(180.0f * PI / 180.0);
    struct Row {
        const char* what;
        float sector, radius, start, end;
        bool whole;
    };
    // The rows come in pairs that differ in one respect. A sector of 360 or 0 degrees decides
    // between closed and open; at 180 degrees the ends are the same and the radius alone decides,
    // 1 pixel closing the circle and 20 leaving it open; at 3.49 rad the ends decide, since 2 and
    // a hair above 2 close it but 2 and 5.49 do not.
    const Row rows[] = {
        {"360 degrees", WHOLE_TURN, 200, 1, sector_end_angle(1, Radians{WHOLE_TURN}), true},
        {"0 degrees", 0, 200, 1, sector_end_angle(1, Radians{0}), false},
        {"180 degrees, wide", half, 20, 0, static_cast<float>(PI), false},
        {"180 degrees, under 3 pixels across", half, 1, 0, static_cast<float>(PI), true},
        {"200 degrees, equal text", 3.49f, 50, 2, 2.00000012f, true},
        {"200 degrees, ends far apart", 3.49f, 50, 2, 5.49f, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(draws_whole_circle(Radians{row.sector}, row.radius, row.start, row.end),
                  row.whole);
    }
}

TEST(SolutionArcs, TheThirdArcRunsBetweenTheTouchDirectionsByTheArcFlag) {
    const DisplaySettings display = page_display();
    // Four different values, so that a swapped or misplaced direction shows. The expected ends are
    // the last two: flag 0 runs from 4 to 3, flag 1 from 3 to 4.
    const TouchDirections d{1.0f, 2.0f, 3.0f, 4.0f};
    for (int case_index = 0; case_index < CASE_COUNT; ++case_index) {
        for (float e : {0.0f, 1.0f}) {
            SCOPED_TRACE(::testing::Message() << "case " << case_index << ", e " << e);
            const ArcAngles a = solution_arcs(case_index, e, d, display);
            EXPECT_FLOAT_EQ(a.third_start, e == 0 ? 4.0f : 3.0f);
            EXPECT_FLOAT_EQ(a.third_end, e == 0 ? 3.0f : 4.0f);
        }
    }
}

// Which ways, along the tangent at the touching point (the direction given,
// the same for both circles), the pixels of one circle's arc leave it: those
// 6 to 20 pixels away that lie on that circle and not on the other one.
struct Sides {
    // Exactly one of the two is set when the arc ends at the touching point. Both set means it
    // runs through, neither means it was not found.
    bool forward = false, backward = false;
};
Sides sides_leaving(const Screen& screen, int colour, PlanePoint touch, PlanePoint tangent,
                    PlanePoint centre, float radius, PlanePoint other_centre, float other_radius) {
    // Within 1.5 pixels of the circle line, to allow for rounding to whole pixels.
    const auto on = [](float x, float y, PlanePoint c, float r) {
        return std::abs(std::hypot(x - c.x, y - c.y) - r) <= 1.5f;
    };
    Sides sides;
    for (int y = static_cast<int>(touch.y) - 21; y <= static_cast<int>(touch.y) + 21; ++y) {
        for (int x = static_cast<int>(touch.x) - 21; x <= static_cast<int>(touch.x) + 21; ++x) {
            // The bounds come first, so pixel_at is never asked for a pixel off the screen.
            if (x < 0 || y < 0 || x >= SCREEN_WIDTH || y >= SCREEN_HEIGHT ||
                screen.pixel_at(x, y) != colour)
                continue;
            const float px = static_cast<float>(x), py = static_cast<float>(y);
            const float distance = std::hypot(px - touch.x, py - touch.y);
            // Close to the touching point two tangent circles run into each other, so nearby
            // pixels and those on both circles say nothing about whose arc they are.
            if (distance < 6 || distance > 20 || !on(px, py, centre, radius) ||
                on(px, py, other_centre, other_radius))
                continue;
            // The sign of the dot product with the tangent gives the side. Only the sign is used,
            // so the tangent need not have length 1.
            const float along = (px - touch.x) * tangent.x + (py - touch.y) * tangent.y;
            (along > 0 ? sides.forward : sides.backward) = true;
        }
    }
    return sides;
}

// The contour passes through each touching point: there the given circle's
// sector and the third circle's arc leave to opposite sides, in every case,
// for both solutions and with either arc flag (the display mode flips both).
TEST(SolutionArcs, EachSectorContinuesTheThirdArcThroughItsTouchingPoint) {
    const DisplaySettings display = page_display();
    ContourInput input = testing::four_case_input();
    // Auxiliary lines and guards are switched off because they could cover the arcs near a
    // touching point or be taken for them.
    input.aux_line_colour = input.centre_guard_colour = input.point_guard_colour = 0;
    const int contour = static_cast<int>(input.contour_colour);
    const CaseResults results = solve_all(input);
    for (int case_index = 0; case_index < CASE_COUNT; ++case_index) {
        for (int number = 0; number < 2; ++number) {
            for (float e : {0.0f, 1.0f}) {
                SCOPED_TRACE(::testing::Message() << "case " << case_index << ", solution "
                                                  << number + 1 << ", e " << e);
                const CaseSolution& solution = results.case_solutions[case_index][number];
                const ArcAngles arcs =
                    solution_arcs(case_index, e, touch_directions(solution, input), display);
                // Must repeat the fit used by the drawing below; with another margin or other arcs
                // the computed touching points would miss the painted ones.
                const Fit fit = fit_extent(solution_extent(arcs, solution, input, display), VIEW_1,
                                           display.view_margin);
                ScriptedScreen s("");
                draw_solution_view(s.screen, VIEW_1, arcs, solution, input, display);
                const PlanePoint third = fit.pixel_of(solution.centre_x, solution.centre_y);
                const float third_radius = fit.k * std::abs(input.r3);
                const struct {
                    PlanePoint touch, centre;
                    float radius;
                } touches[] = {
                    {fit.pixel_of(solution.touch1_x, solution.touch1_y),
                     fit.pixel_of(input.x1, input.y1), fit.k * std::abs(input.r1)},
                    {fit.pixel_of(solution.touch2_x, solution.touch2_y),
                     fit.pixel_of(input.x2, input.y2), fit.k * std::abs(input.r2)},
                };
                for (const auto& t : touches) {
                    // The radius to the touching point turned by a quarter. The same vector goes
                    // into both calls, so forward means the same way for both circles.
                    const PlanePoint tangent{-(t.touch.y - t.centre.y), t.touch.x - t.centre.x};
                    const Sides given = sides_leaving(s.screen, contour, t.touch, tangent, t.centre,
                                                      t.radius, third, third_radius);
                    const Sides third_arc = sides_leaving(s.screen, contour, t.touch, tangent,
                                                          third, third_radius, t.centre, t.radius);
                    EXPECT_NE(given.forward, given.backward) << "the sector leaves one way";
                    EXPECT_NE(third_arc.forward, third_arc.backward) << "the arc leaves one way";
                    // Together with the two checks above, this leaves one circle going forward and
                    // the other backward. Two equal values would make the contour fold back on
                    // itself.
                    EXPECT_NE(given.forward, third_arc.forward) << "both leave the same way";
                }
            }
        }
    }
}

// --- Labels -----------------------------------------------------------------

// The i-th spot round (px, py) for a guard radius of 4, worked out directly.
PlanePoint spot_of(int i, float px, float py) {
    // Spots start at 15 degrees and go on in steps of 11.25. Spot 3 is at 48.75 degrees; spot 31
    // would be at 363.75 and wraps to 3.75.
    double a = 0.2617994 + i * PI_SIXTEENTH;
    if (a > TWO_PI)
        a -= TWO_PI;
    // The reach of the box in this direction is added to a fixed 8, so the label's edge, not its
    // centre, keeps the distance. The result is the label's top left corner, hence the subtraction
    // of its centre.
    const double d = label_reach(static_cast<float>(a), LABEL_WIDTH, LABEL_HEIGHT) + 8.0;
    return {static_cast<float>(px + d * std::cos(a) - LABEL_CENTRE_X),
            static_cast<float>(py - d * std::sin(a) - LABEL_CENTRE_Y)};
}

void clear_block(Screen& screen, PlanePoint spot) {
    // Also wipes one pixel to the left of the label and one above, so that place_label finds
    // nothing set around the spot either.
    screen.fill_box(spot.x - 1, spot.y - 1, spot.x + LABEL_WIDTH, spot.y + LABEL_HEIGHT, 0);
}

void expect_spot(const std::optional<PlanePoint>& got, PlanePoint want, double tolerance = 1e-4) {
    // ASSERT leaves this helper at once, so an empty result is never dereferenced below. The
    // calling test goes on.
    ASSERT_TRUE(got.has_value());
    EXPECT_NEAR(got->x, want.x, tolerance);
    EXPECT_NEAR(got->y, want.y, tolerance);
}

TEST(PlaceLabel, FreeLabelGoesToTheFifteenDegreeSpot) {
    ScriptedScreen s("");
    // At 15 degrees the reach is 5 / cos = 5.176 and the distance 13.176. The label's centre is
    // then at (112.73, 96.59), and taking off (5, 2) gives the corner expected here.
    const auto spot = place_label(s.screen, 100, 100, 4, VIEW_1, 7);
    expect_spot(spot, {107.73f, 94.59f}, 5e-3);
}

TEST(PlaceLabel, FirstFreeSpotElseFewestSetPixelsElseFirstInBounds) {
    const float px = 115.3f, py = 123.6f;
    struct Row {
        const char* what;
        int cleared_a, cleared_b;  // spots whose block is cleared, -1 none
        bool keep_one_pixel;       // ... except the pixel in the middle of the label
        int expected;
    };
    // The screen starts fully covered, so only the cleared spots can win. Spots 24 and 8 lie on
    // opposite sides of the point, so clearing one cannot touch the other; 24 is cleared first to
    // show that the order of the spots counts, not the order of clearing.
    const Row rows[] = {
        {"first free spot", 12, 26, false, 12},
        {"fewest set pixels", 20, -1, true, 20},
        {"equal counts keep the earlier", 24, 8, true, 8},
        {"covered everywhere: first spot", -1, -1, false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ScriptedScreen s("");
        s.screen.fill_box(0, 0, 639, 479, 9);
        for (int cleared : {row.cleared_a, row.cleared_b}) {
            if (cleared < 0)
                continue;
            const PlanePoint spot = spot_of(cleared, px, py);
            clear_block(s.screen, spot);
            // A line from a point to itself sets the single pixel that keeps the spot from being
            // free.
            if (row.keep_one_pixel)
                s.screen.draw_line(spot.x + LABEL_CENTRE_X, spot.y + LABEL_CENTRE_Y,
                                   spot.x + LABEL_CENTRE_X, spot.y + LABEL_CENTRE_Y, 9);
        }
        expect_spot(place_label(s.screen, px, py, 4, VIEW_1, 7), spot_of(row.expected, px, py));
    }
}

// The label must end before 231 - 7 = 224. At 37.5 degrees its centre is at x = 219.45 and its
// edge at 224.45, too far; at 48.75 degrees the edge is at 222.5. From the corner point (0, 8) a
// label's centre would have to be 12 right and 9 down, 15 away, but spots reach at most sqrt(29) +
// 8 = 13.4.
TEST(PlaceLabel, CoveredSpotsNearAnEdgeTakeTheFirstInBoundsAndNoneGivesNoLabel) {
    ScriptedScreen s("");
    s.screen.fill_box(0, 0, 639, 479, 9);
    // 15 to 37.5 degrees would cross the right margin of view 1.
    expect_spot(place_label(s.screen, 210.5f, 120, 4, VIEW_1, 7), spot_of(3, 210.5f, 120));
    EXPECT_FALSE(place_label(s.screen, 0, 8, 4, VIEW_1, 7).has_value());
    // The same point on an empty screen: the bounds rule the label out, not the covered pixels.
    ScriptedScreen blank("");
    EXPECT_FALSE(place_label(blank.screen, 0, 8, 4, VIEW_1, 7).has_value());
}

int text_pixels(const std::string& text) {
    return count_drawn(glyph_lines_alone({{100, 100, text}}));
}

// Five points on one pixel: each label must find a spot clear of the ones
// written before it, the first (T1's, or M1's without point guards) at 15 degrees.
TEST(DrawPointLabels, InOrderEachAvoidingTheEarlierOnes) {
    const float px = 115.3f, py = 123.6f;
    struct Row {
        float point_guard_colour;
        const char* first;
        int label_pixels;
    };
    // Pixels shared by two labels would be counted once, so a total equal to the sum of the
    // separate counts shows that no label overlaps another.
    const int m_labels = text_pixels("M1") + text_pixels("M2") + text_pixels("M3");
    const Row rows[] = {{11, "S1", text_pixels("S1") + text_pixels("S2") + m_labels},
                        {0, "M1", m_labels}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.first);
        ContourInput input;
        input.x1 = input.x2 = px, input.y1 = input.y2 = py;
        input.point_guard_colour = row.point_guard_colour;
        const CaseSolution solution{px, py, px, py, px, py};
        ScriptedScreen s("");
        const DisplaySettings display = page_display();
        PointLabels labels = point_labels(solution, input, display, view_point_names(0));
        // Scale 1 and offset 0 make plane coordinates equal to pixels.
        write_point_labels(s.screen, testing::built_font(), VIEW_1, Fit{1, 0, 0},
                           display.view_margin, labels);
        EXPECT_EQ(count_drawn(s.screen), row.label_pixels);

        const PlanePoint first = spot_of(0, px, py);
        const Pixels alone = glyph_lines_alone({{first.x, first.y, row.first}});
        for (int y = 0; y < SCREEN_HEIGHT; ++y) {
            for (int x = 0; x < SCREEN_WIDTH; ++x) {
                const std::uint8_t expected = alone[y * SCREEN_WIDTH + x];
                // Only the first label's own pixels are compared; the remaining ones on the screen
                // belong to the later labels.
                if (expected != 0) {
                    ASSERT_EQ(s.screen.pixel_at(x, y), expected) << x << "," << y;
                }
            }
        }
    }
}

// --- Whole views ---------------------------------------------------------------

TEST(DrawSolutionView, WholeTurnClosesTheCircleAndAnEmptySectorKeepsItsGap) {
    const DisplaySettings display = page_display();
    struct Row {
        float sector;
        bool gap_pixel_set;
    };
    for (const Row row : {Row{WHOLE_TURN, true}, Row{0, false}}) {
        SCOPED_TRACE(::testing::Message() << "sector " << row.sector);
        // The sector goes in twice: here it sets the end of the arc, and through the settings
        // below it reaches the drawing. The two must agree.
        HandMade h = big_circle_one(row.sector);
        h.input.aux_line_colour = h.input.centre_guard_colour = h.input.point_guard_colour = 0;
        DisplaySettings d = display;
        d.sector_rad_1 = row.sector;
        ScriptedScreen s("");
        draw_solution_view(s.screen, ENLARGED_WINDOW, h.arcs, h.solution, h.input, d);
        const Fit fit =
            fit_extent(solution_extent(h.arcs, h.solution, h.input, d), ENLARGED_WINDOW, 7);
        // M1 is at the plane's origin, so the offset of the fit is the centre of circle 1.
        const int x0 = round_to_int(fit.ox), y0 = round_to_int(fit.oy);
        // The extent is 44 wide, from -10 to 34, and the window has 448 pixels free, so the scale
        // is about 10.18 and the radius about 101.8. A gap of 0.01 rad is then just over one pixel
        // high.
        const double r = fit.k * 10.0;
        ASSERT_GT(r, 100);  // so the 0.01 gap holds a pixel
        const int contour = round_to_int(h.input.contour_colour);
        EXPECT_EQ(s.screen.pixel_at(x0 + round_to_int(r), y0), contour);
        // Just below angle 0: inside the gap 2pi - 0.01 .. 2pi.
        EXPECT_EQ(s.screen.pixel_at(x0 + round_to_int(std::sqrt(r * r - 1)), y0 + 1),
                  row.gap_pixel_set ? contour : 0);
    }
}

TEST(DrawSolutionView, NegativeRadiusDrawsAsItsSizeAndZeroRadiusDrawsAtAll) {
    const DisplaySettings display = page_display();
    // The arcs are worked out once and used for both pictures, which leaves the signs of the radii
    // as the only difference.
    HandMade h = big_circle_one(static_cast<float>(100.0f * PI / 180.0));
    ScriptedScreen positive(""), negative("");
    draw_solution_view(positive.screen, VIEW_1, h.arcs, h.solution, h.input, display);
    h.input.r1 = -10;
    h.input.r3 = -2;
    draw_solution_view(negative.screen, VIEW_1, h.arcs, h.solution, h.input, display);
    EXPECT_EQ(std::vector<std::uint8_t>(positive.screen.pixels(),
                                        positive.screen.pixels() + SCREEN_WIDTH * SCREEN_HEIGHT),
              std::vector<std::uint8_t>(negative.screen.pixels(),
                                        negative.screen.pixels() + SCREEN_WIDTH * SCREEN_HEIGHT));

    // A zero radius puts T1 on M1: no direction, drawn without a fault.
    ContourInput input = testing::four_case_input();
    input.r1 = 0;
    CaseSolution on_centre{5, 7, 0, 0, 8, 3};
    ScriptedScreen zero("");
    EXPECT_NO_THROW(draw_case_views(zero.screen, testing::built_font(), on_centre, on_centre,
                                    TangencyCase::Opposite, ZoomState::None, 0, input, display));
    EXPECT_GT(count_drawn(zero.screen), 0);
}

// Frames own their three rings; with all four colours 0 nothing else is drawn
// below the caption.
TEST(DrawCaseViews, FramesAndNothingElseWhenAllColoursAreZero) {
    const ContourInput example = testing::four_case_input();
    const CaseResults results = solve_all(example);
    struct Row {
        const char* what;
        bool colours_off;
    };
    for (const Row row : {Row{"default colours", false}, Row{"all colours 0", true}}) {
        SCOPED_TRACE(row.what);
        ContourInput input = example;
        if (row.colours_off)
            input.contour_colour = input.aux_line_colour = input.centre_guard_colour =
                input.point_guard_colour = 0;
        ScriptedScreen s("");
        draw_case_views(s.screen, testing::built_font(), results.case_solutions[0][0],
                        results.case_solutions[0][1], TangencyCase::Opposite, ZoomState::None, 0,
                        input, page_display());
        // Colours from the outer ring inwards.
        const int ring_colour[3] = {12, 14, 12};
        int stray = 0;
        // The caption takes the eight rows above the windows, so the scan starts below it.
        for (int y = 8; y < SCREEN_HEIGHT; ++y) {
            for (int x = 0; x < SCREEN_WIDTH; ++x) {
                // On the shared column 231 both views give the outer ring, so it does not matter
                // which one is asked first.
                const int ring_2 = ring_of(VIEW_2, x, y);
                const int ring = ring_2 >= 0 ? ring_2 : ring_of(VIEW_1, x, y);
                if (ring >= 0)
                    ASSERT_EQ(s.screen.pixel_at(x, y), ring_colour[ring]) << x << "," << y;
                else
                    stray += s.screen.pixel_at(x, y) != 0;
            }
        }
        // The coloured run proves that the picture is really drawn; without it, a count of 0 would
        // also pass if nothing were ever painted.
        if (row.colours_off)
            EXPECT_EQ(stray, 0);
        else
            EXPECT_GT(stray, 1000);
    }
}

// The caption, as draw_text writes it alone, 8 pixels above the window row.
TEST(DrawCaseViews, CaptionAboveTheRowOfItsPageSlot) {
    const ContourInput input = testing::four_case_input();
    const CaseResults results = solve_all(input);
    struct Row {
        float slot;
        TangencyCase which;
        const char* caption;
        int caption_y;
        PixelRect first_window;
    };
    // The first caption is split after its escape because the letters that follow, b and e, are
    // hex digits and would be read as part of it. Windows begin 8 pixels below their caption: 0
    // and 8 for the upper row, 240 and 248 for the lower.
    const Row rows[] = {
        {1, TangencyCase::Opposite,
         "Gegen\x81"
         "berliegende Kreise",
         0, VIEW_1},
        {2, TangencyCase::SameSide, "Gleichliegende Kreise", 240, {0, 248, 231, 479}},
        {3, TangencyCase::Between1, "Zwischenliegende Kreise 1", 240, {0, 248, 231, 479}},
        {ZOOM_SHOWN, TangencyCase::Between2, "Zwischenliegende Kreise 2", 0, ENLARGED_WINDOW},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.caption);
        DisplaySettings display = page_display();
        // The zoomed row shows solution 2 alone in the enlarged window; the other rows have no
        // zoomed solution.
        display.zoom_solution = row.slot == ZOOM_SHOWN ? 2 : 0;
        ScriptedScreen s(""), caption("");
        const int c = case_index_of(row.which);
        draw_case_views(s.screen, testing::built_font(), results.case_solutions[c][0],
                        results.case_solutions[c][1], row.which, zoom_state_of(row.slot),
                        row.slot == 1 || row.slot == ZOOM_SHOWN ? 0 : 1, input, display);
        float pen_x = 1;
        draw_text(caption.screen, testing::built_font(), pen_x, static_cast<float>(row.caption_y),
                  1.0f, 0.0f, row.caption);
        // Compared over the full screen width, so anything drawn beside the caption fails as well.
        for (int y = row.caption_y; y < row.caption_y + 8; ++y)
            for (int x = 0; x < SCREEN_WIDTH; ++x)
                ASSERT_EQ(s.screen.pixel_at(x, y), caption.screen.pixel_at(x, y)) << x << "," << y;
        const PixelRect& w = row.first_window;
        // The bottom left corner and its diagonal neighbour belong to the outer and middle ring,
        // which shows that the window stands at the expected place.
        EXPECT_EQ(s.screen.pixel_at(static_cast<int>(w.left), static_cast<int>(w.bottom)), 12);
        EXPECT_EQ(s.screen.pixel_at(static_cast<int>(w.left) + 1, static_cast<int>(w.bottom) - 1),
                  14);
    }
}

}  // namespace
}  // namespace kontur
