#include "contour/contour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "calculation/calculation.h"
#include "drawing/case_views.h"
#include "drawing/detail/case_views.h"
#include "geometry/geometry.h"
#include "support/exact_arcs.h"
#include "support/example_input.h"

namespace kontur {
namespace {

using testing::at_angle;
using testing::distance;
using testing::heading;
using testing::RADIANS_PER_DEGREE;

SolutionContour solution_contour(const ContourInput& input, int case_index, int solution_number,
                                 float display_mode, const PointNames& names) {
    SolutionContour contour;
    fill_solution_contour(contour, input, case_index, solution_number, display_mode, names);
    return contour;
}

// The values as typed, and the input that stores them in single precision.
struct Typed {
    double x1, y1, r1, x2, y2, r2, r3;
};

ContourInput circles(Typed t, float sector_1 = 60, float sector_2 = 60) {
    ContourInput in;
    in.x1 = float(t.x1), in.y1 = float(t.y1), in.r1 = float(t.r1);
    in.x2 = float(t.x2), in.y2 = float(t.y2), in.r2 = float(t.r2);
    in.r3 = float(t.r3);
    in.sector_angle_1 = sector_1, in.sector_angle_2 = sector_2;
    return in;
}

struct Row {
    const char* what;
    Typed typed;
    float sector_1 = 60, sector_2 = 60;
};

const Row ROWS[] = {
    {"example", {0, 0, 2, 10, 0, 2, 8}},
    {"negative coordinates", {-5, -3, 2, -15, -9, 3, 7}},
    {"r3 below r1", {0, 0, 5, 12, 2, 3, 2}},
    {"range limits", {999.999, -999.999, 999.999, -999.999, 999.999, 999.999, 999.999}},
    {"thin triangle", {-900.216, -917.561, 624.338, -547.973, 637.055, 972.241, 967.253}},
    {"negative radii", {-5, 3, -2, 10, 0, -2, 8}},
    {"sectors 0 and 360", {0, 0, 2, 10, 0, 2, 8}, 0, 360},
    {"sectors 359 and 180", {0, 0, 2, 10, 0, 2, 8}, 359, 180},
    {"sectors 70 and 0", {1.5, -2, 3, 12, 4, 1, 6.5}, 70, 0},
    {"decimals single precision misses", {12.3, 45.6, 7.8, 40.1, 45.6, 5.5, 20.2}},
    // Case 4 is solved in single precision, but its circles of the centre's
    // distances miss each other by 2.6e-6 in double.
    {"near a double root", {-64.938, 75.515, 40.525, -28.333, -78.177, 59.158, 69.679}},
};

CaseResults solved(const ContourInput& input) {
    return calculate(input, 0).results;
}

double scale_of(const Typed& t) {
    return std::max({std::fabs(t.x1), std::fabs(t.y1), std::fabs(t.r1), std::fabs(t.x2),
                     std::fabs(t.y2), std::fabs(t.r2), std::fabs(t.r3), 1.0});
}

// The centre's distances from M1 and M2 in a case.
std::pair<double, double> centre_distances(const Typed& in, int case_index) {
    const CaseSides sides = case_sides(case_index);
    return {std::fabs(sides.outside_1 ? in.r1 + in.r3 : in.r3 - in.r1),
            std::fabs(sides.outside_2 ? in.r2 + in.r3 : in.r3 - in.r2)};
}

// How far the circles of those distances about M1 and M2 miss each other.
double offset_gap(const Typed& in, int case_index) {
    const auto [d1, d2] = centre_distances(in, case_index);
    const double between = distance({in.x1, in.y1}, {in.x2, in.y2});
    return std::max({0.0, between - d1 - d2, std::fabs(d1 - d2) - between});
}

// What the contour promises: 1e-9 of the largest magnitude, or half the gap
// of offset circles that do not quite meet.
double promised(const Typed& in, int case_index) {
    return 1e-9 * scale_of(in) + offset_gap(in, case_index) / 2;
}

template <typename Check>
void for_every_contour(float display_mode, Check check) {
    for (const Row& row : ROWS) {
        const ContourInput input = circles(row.typed, row.sector_1, row.sector_2);
        const CaseResults results = solved(input);
        for (int case_index = 0; case_index < CASE_COUNT; ++case_index) {
            if (results.case_solved[case_index] != 1)
                continue;
            for (int number = 1; number <= 2; ++number) {
                SCOPED_TRACE(::testing::Message()
                             << row.what << ", case " << case_index + 1 << ", solution " << number
                             << ", mode " << display_mode);
                check(
                    row, results.case_solutions[case_index][number - 1],
                    solution_contour(input, case_index, number, display_mode, view_point_names(0)));
            }
        }
    }
}

// The third centre lies at r1 +- r3 from M1 and r2 +- r3 from M2, the
// touching points on both circles, to 1e-9 of the largest magnitude (or half
// the gap of offset circles that just miss), all of them the values as
// typed, even where the single-precision centre misses by far more; and it
// is the single-precision solution of the same number.
TEST(SolutionContour, CentreAndTouchingPointsAreExact) {
    for_every_contour(0, [](const Row& row, const CaseSolution& single, const SolutionContour& c) {
        const Typed& in = row.typed;
        const double exact = 1e-9 * scale_of(in), tolerance = promised(in, c.case_index);
        const ExactPoint m1{in.x1, in.y1}, m2{in.x2, in.y2};
        const auto [d1, d2] = centre_distances(in, c.case_index);
        EXPECT_NEAR(distance(c.third_centre, m1), d1, tolerance);
        EXPECT_NEAR(distance(c.third_centre, m2), d2, tolerance);
        EXPECT_NEAR(distance(c.touch_1, m1), std::fabs(in.r1), exact);
        EXPECT_NEAR(distance(c.touch_2, m2), std::fabs(in.r2), exact);
        EXPECT_NEAR(distance(c.touch_1, c.third_centre), std::fabs(in.r3), tolerance);
        EXPECT_NEAR(distance(c.touch_2, c.third_centre), std::fabs(in.r3), tolerance);
        EXPECT_LT(distance(c.third_centre, {single.centre_x, single.centre_y}),
                  0.02 * scale_of(in));
    });
    // The row near a double root does reach the case of a gap.
    EXPECT_GT(offset_gap(std::end(ROWS)[-1].typed, 3), 1e-6);
}

// Every arc is on its circle, its angles name its end points, consecutive
// arcs share their end point exactly, the chain runs free end - T1 - T2 -
// free end, without a kink for positive radii, and a sector of s degrees
// sweeps s.
TEST(SolutionContour, ArcsFormOneSmoothChain) {
    for (const float mode : {0.0f, 1.0f}) {
        for_every_contour(mode, [](const Row& row, const CaseSolution&, const SolutionContour& c) {
            const Typed& in = row.typed;
            const double tolerance = promised(in, c.case_index);
            const auto arcs = c.arcs();
            ASSERT_FALSE(arcs.empty());
            for (std::size_t i = 0; i < arcs.size(); ++i) {
                const ExactArc& arc = arcs[i];
                SCOPED_TRACE(::testing::Message() << "arc " << i);
                EXPECT_LT(distance(at_angle(arc, arc.start_angle), arc.start), tolerance);
                EXPECT_LT(distance(at_angle(arc, arc.end_angle), arc.end), tolerance);
                const double turned =
                    arc.ccw ? arc.end_angle - arc.start_angle : arc.start_angle - arc.end_angle;
                EXPECT_NEAR(std::fmod(turned + 720.0, 360.0), std::fmod(arc.sweep, 360.0), 1e-9);
                EXPECT_GT(arc.sweep, 0);
                EXPECT_LE(arc.sweep, 359.0 + 1e-9);
                if (i == 0)
                    continue;
                EXPECT_EQ(arcs[i - 1].end, arc.start);
                // Negative radii put a touching point on the far side, where
                // the sides the screen takes meet at an angle.
                if (in.r1 < 0 || in.r2 < 0 || in.r3 < 0)
                    continue;
                const ExactPoint before = heading(arcs[i - 1], arcs[i - 1].end_angle);
                const ExactPoint after = heading(arc, arc.start_angle);
                EXPECT_NEAR(before.x, after.x, 1e-6);
                EXPECT_NEAR(before.y, after.y, 1e-6);
            }
            const auto third = std::find_if(arcs.begin(), arcs.end(), [](const ExactArc& a) {
                return a.circle == THIRD_CIRCLE;
            });
            ASSERT_NE(third, arcs.end());
            EXPECT_EQ(third->start, c.touch_1);
            EXPECT_EQ(third->end, c.touch_2);
            EXPECT_EQ(arcs.front().start, c.lines[0].to);
            EXPECT_EQ(arcs.back().end, c.lines[5].to);
            for (const auto& [circle, sector] :
                 {std::pair{CIRCLE_1, row.sector_1}, std::pair{CIRCLE_2, row.sector_2}}) {
                double swept = 0;
                for (const ExactArc& arc : arcs)
                    if (arc.circle == circle)
                        swept += arc.sweep;
                EXPECT_NEAR(swept, sector, 1e-9) << "circle " << circle;
            }
        });
    }
}

// A sector of 0 degrees is no arc, one of 360 two half-circles that leave
// and reach the touching point.
TEST(SolutionContour, EmptyAndWholeSectors) {
    struct Sectors {
        float first, second;
        int arcs;
    };
    const Sectors table[] = {{60, 60, 3}, {0, 60, 2}, {0, 0, 1}, {360, 0, 3}, {360, 360, 5}};
    for (const Sectors& s : table) {
        SCOPED_TRACE(::testing::Message() << "sectors " << s.first << ", " << s.second);
        const SolutionContour c = solution_contour(
            circles({0, 0, 2, 10, 0, 2, 8}, s.first, s.second), 0, 1, 0, view_point_names(0));
        EXPECT_EQ(c.arc_count, s.arcs);
        if (s.first == 0) {
            EXPECT_EQ(c.arcs().front().start, c.touch_1);
        }
        if (s.first == 360) {
            EXPECT_EQ(c.arcs()[0].start, c.touch_1);
            EXPECT_EQ(c.arcs()[1].end, c.touch_1);
            EXPECT_NEAR(distance(c.arcs()[0].end, c.touch_1), 4, 1e-12);
        }
    }
}

// The exact contour takes the arcs the result page draws: each exact arc's
// middle lies within the screen's arc of the same circle (screen angles are
// counter-clockwise with y downwards, so a y-up angle a is the screen's -a).
TEST(SolutionContour, TakesTheSidesTheScreenDraws) {
    const Calculation state = calculate(testing::four_case_input(), 0);
    // Works in radians and measures from start, so an arc across zero needs no special case. In
    // degrees, an arc from 350 to 50 spans 60; an angle of 10 lies 20 along it and is within, one
    // of 60 lies 70 along it and is not.
    const auto within = [](double angle, float start, float end) {
        const double two_pi = 2 * std::numbers::pi;
        const double span = std::fmod(end - start + 2 * two_pi, two_pi);
        return std::fmod(angle - start + 2 * two_pi, two_pi) < span;
    };
    for (const float mode : {0.0f, 1.0f})
        for (int case_index = 0; case_index < CASE_COUNT; ++case_index)
            for (int number = 1; number <= 2; ++number) {
                SCOPED_TRACE(::testing::Message() << "case " << case_index + 1 << ", solution "
                                                  << number << ", mode " << mode);
                const CaseSolution& s = state.results.case_solutions[case_index][number - 1];
                // The screen's arcs come from the same solution, number and mode as the exact
                // contour, so only the choice of sides can set the two apart by much.
                const ArcAngles screen =
                    solution_arcs(case_index, arc_flag_of(number, mode),
                                  touch_directions(s, state.input), state.display);
                const SolutionContour c =
                    solution_contour(state.input, case_index, number, mode, view_point_names(0));
                // Must hold before the loop below reads arcs 0 to 2, and it makes the index name
                // the circle: circle 1, third circle, circle 2, the order of screen_arcs.
                ASSERT_EQ(c.arc_count, 3);
                const std::pair<float, float> screen_arcs[] = {
                    {screen.circle_1_start, screen.circle_1_end},
                    {screen.third_start, screen.third_end},
                    {screen.circle_2_start, screen.circle_2_end}};
                for (int i = 0; i < 3; ++i) {
                    const ExactArc& arc = c.arcs()[i];
                    // Half the sweep in the direction of travel: clockwise from 30 over 60 degrees
                    // gives 0. The middle is far from both ends, where single-precision rounding
                    // could decide the answer, and it falls outside if the arc takes the other way
                    // round.
                    const double middle = arc.start_angle + (arc.ccw ? arc.sweep : -arc.sweep) / 2;
                    EXPECT_TRUE(within(-middle * RADIANS_PER_DEGREE, screen_arcs[i].first,
                                       screen_arcs[i].second))
                        << "arc " << i;
                }
            }
}

// The given circles are the decimals typed, not their single-precision
// neighbours: 12.3 is stored as 12.300000190734863.
TEST(SolutionContour, GivenCirclesAreTheTypedDecimals) {
    const SolutionContour c = solution_contour(circles({12.3, 45.6, 7.8, 40.1, 45.6, 5.5, 20.2}), 0,
                                               1, 0, view_point_names(0));
    EXPECT_EQ(c.points[0].position, (ExactPoint{12.3, 45.6}));
    EXPECT_EQ(c.points[1].position, (ExactPoint{40.1, 45.6}));
    EXPECT_EQ(c.arcs()[0].radius, 7.8);
    EXPECT_EQ(c.arcs()[0].centre, (ExactPoint{12.3, 45.6}));
    EXPECT_EQ(c.arcs()[2].radius, 5.5);
    EXPECT_EQ(c.arcs()[1].radius, 20.2);
    const EnteredCircles limits =
        entered_circles(circles({999.999, -999.999, -0.001, 0.001, 0, 0, 0}, 359, 0));
    EXPECT_EQ(limits.m1, (ExactPoint{999.999, -999.999}));
    EXPECT_EQ(limits.r1, -0.001);
    EXPECT_EQ(limits.m2.x, 0.001);
    EXPECT_EQ(limits.sector_1, 359);
}

TEST(SolutionContour, NamesItsPoints) {
    const SolutionContour c =
        solution_contour(testing::four_case_input(), 1, 2, 0, view_point_names(3));
    // The order is part of the contour's rules: the two given centres, the third centre, then the
    // touching points. The positions checked below tie the names at index 2 and 4 to the points
    // they stand for.
    const char* names[] = {"M1", "M2", "M6", "S7", "S8"};
    for (int i = 0; i < CONTOUR_POINT_COUNT; ++i)
        EXPECT_STREQ(c.points[i].name, names[i]);
    EXPECT_EQ(c.points[2].position, c.third_centre);
    EXPECT_EQ(c.points[4].position, c.touch_2);
}

}  // namespace
}  // namespace kontur
