// The tool's centre path beside the contours of every case of the example,
// both sides and both directions: arcs that keep their centres, joints that
// meet exactly, a path that stays the tool's radius from the line, lead arcs
// that join tangentially from the waste side, and a tool too large refused.
#include "contour/tool_path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "contour/arc_distance.h"
#include "drawing/case_views.h"
#include "support/example_input.h"

namespace kontur {
namespace {

double distance(ExactPoint a, ExactPoint b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The unit direction of travel of arc at p.
ExactPoint direction_at(const ExactArc& arc, ExactPoint p) {
    const double sign = arc.ccw ? 1 : -1;
    return {-sign * (p.y - arc.centre.y) / arc.radius, sign * (p.x - arc.centre.x) / arc.radius};
}

// Which side of the travel at p the point q lies on: above 0 left.
double side_of(const ExactArc& arc, ExactPoint p, ExactPoint q) {
    const ExactPoint t = direction_at(arc, p);
    return t.x * (q.y - p.y) - t.y * (q.x - p.x);
}

std::vector<SolutionContour> example_contours(float sector_2 = 60) {
    ContourInput in = testing::four_case_input();
    in.sector_angle_1 = 90;
    in.sector_angle_2 = sector_2;
    std::vector<SolutionContour> contours;
    for (int case_index = 0; case_index < CASE_COUNT; ++case_index)
        for (int number = 1; number <= 2; ++number) {
            SolutionContour c;
            fill_solution_contour(c, in, case_index, number, 0, view_point_names(0));
            contours.push_back(c);
        }
    return contours;
}

// Every arc keeps its centre and moves by the offset to the asked side; the
// joints are shared and tangent, in the direction asked.
TEST(ToolPath, OffsetArcsKeepTheirCentresAndMeetTangentially) {
    constexpr double OFFSET = 0.75;
    for (const SolutionContour& contour : example_contours())
        for (const bool left : {true, false})
            for (const bool reverse : {false, true}) {
                SCOPED_TRACE(::testing::Message()
                             << "case " << contour.case_index + 1 << "." << contour.solution_number
                             << " left " << left << " reverse " << reverse);
                const ToolPath path = tool_path(contour.arcs(), {OFFSET, left, reverse, 0, true});
                ASSERT_FALSE(path.vanishing);
                const auto arcs = path.arcs();
                ASSERT_EQ(arcs.size(), contour.arcs().size());
                for (std::size_t i = 0; i < arcs.size(); ++i) {
                    const ExactArc& line = contour.arcs()[reverse ? arcs.size() - 1 - i : i];
                    const ExactArc& cut = arcs[i];
                    EXPECT_EQ(cut.centre, line.centre);
                    EXPECT_NEAR(std::fabs(cut.radius - line.radius), OFFSET, 1e-12);
                    EXPECT_NEAR(distance(cut.start, cut.centre), cut.radius, 1e-9);
                    EXPECT_NEAR(distance(cut.end, cut.centre), cut.radius, 1e-9);
                    EXPECT_EQ(cut.ccw, reverse ? !line.ccw : line.ccw);
                    // The tool on the asked side of the line's own direction.
                    const ExactPoint on_line = reverse ? line.end : line.start;
                    EXPECT_EQ(side_of(line, on_line, cut.start) > 0, left);
                    if (i > 0) {
                        EXPECT_EQ(cut.start, arcs[i - 1].end);
                        const ExactPoint a = direction_at(arcs[i - 1], cut.start);
                        const ExactPoint b = direction_at(cut, cut.start);
                        EXPECT_NEAR(a.x * b.x + a.y * b.y, 1, 1e-9);
                    }
                }
            }
}

TEST(ToolPath, AClosedChainStaysClosed) {
    // A circle as two half-circles, counter-clockwise: grown to the right.
    ExactArc upper{CIRCLE_1, {1, 1}, 2, {3, 1}, {-1, 1}, 0, 180, 180, true};
    ExactArc lower{CIRCLE_1, {1, 1}, 2, {-1, 1}, {3, 1}, 180, 0, 180, true};
    const ExactArc circle[] = {upper, lower};
    const ToolPath path = tool_path(circle, {0.5, false, false, 0, true});
    ASSERT_EQ(path.count, 2);
    EXPECT_EQ(path.arcs()[0].start, (ExactPoint{3.5, 1}));
    EXPECT_EQ(path.arcs()[1].end, path.arcs()[0].start);
    EXPECT_EQ(path.arcs()[0].radius, 2.5);
}

// A shrinking radius not larger than the offset is refused, the arc named.
TEST(ToolPath, AToolTooLargeForAnArcIsRefused) {
    const SolutionContour contour = example_contours()[0];
    const ExactArc& third = contour.arcs()[1];
    ASSERT_EQ(third.circle, THIRD_CIRCLE);
    // The third circle's arc shrinks on the side of its centre.
    const bool centre_left = third.ccw;
    const ToolPath fits = tool_path(contour.arcs(), {7.999, centre_left, false, 0, true});
    EXPECT_FALSE(fits.vanishing);
    const ToolPath refused = tool_path(contour.arcs(), {8, centre_left, false, 0, true});
    ASSERT_TRUE(refused.vanishing);
    EXPECT_EQ(refused.vanishing->circle, THIRD_CIRCLE);
    EXPECT_EQ(refused.vanishing->radius, 8);
    EXPECT_EQ(refused.count, 0);
    // The other side grows it, and shrinks the given circles of radius 2.
    EXPECT_EQ(tool_path(contour.arcs(), {2, !centre_left, false, 0, true}).vanishing->circle,
              CIRCLE_1);
}

// The lead arcs are quarter circles that join the path tangentially and
// start and end on the waste side, a lead's radius and more off the path.
TEST(ToolPath, LeadArcsJoinTangentiallyFromTheWasteSide) {
    constexpr double LEAD = 1.5;
    for (const SolutionContour& contour : example_contours())
        for (const bool waste_left : {true, false}) {
            SCOPED_TRACE(::testing::Message() << "case " << contour.case_index + 1 << "."
                                              << contour.solution_number << " left " << waste_left);
            const ToolPath plain = tool_path(contour.arcs(), {0.5, waste_left, false, 0, true});
            const ToolPath path =
                tool_path(contour.arcs(), {0.5, waste_left, false, LEAD, waste_left});
            const auto arcs = path.arcs();
            ASSERT_EQ(arcs.size(), plain.arcs().size() + 2);
            const ExactArc &in = arcs.front(), &out = arcs.back();
            const ExactArc &first = arcs[1], &last = arcs[arcs.size() - 2];
            for (const ExactArc* lead : {&in, &out}) {
                EXPECT_EQ(lead->circle, TOOL_ARC);
                EXPECT_EQ(lead->sweep, 90);
                EXPECT_EQ(lead->ccw, waste_left);
                EXPECT_NEAR(distance(lead->start, lead->centre), LEAD, 1e-12);
                EXPECT_NEAR(distance(lead->end, lead->centre), LEAD, 1e-12);
            }
            EXPECT_EQ(in.end, first.start);
            EXPECT_EQ(out.start, last.end);
            const auto dot = [](ExactPoint a, ExactPoint b) { return a.x * b.x + a.y * b.y; };
            EXPECT_NEAR(dot(direction_at(in, in.end), direction_at(first, first.start)), 1, 1e-9);
            EXPECT_NEAR(dot(direction_at(out, out.start), direction_at(last, last.end)), 1, 1e-9);
            EXPECT_EQ(side_of(first, first.start, in.start) > 0, waste_left);
            EXPECT_EQ(side_of(last, last.end, out.end) > 0, waste_left);
            EXPECT_NEAR(distance(in.start, first.start), LEAD * std::sqrt(2.0), 1e-9);
        }
}

// Where a sector wraps round past the next arc, a path on either side would
// cut into the line: the whole turn of circle 2 after the third circle's arc.
TEST(ToolPath, APathThatWouldCutIntoTheLineIsRefused) {
    for (const SolutionContour& contour : example_contours(360))
        for (const bool left : {true, false}) {
            SCOPED_TRACE(::testing::Message() << "case " << contour.case_index + 1 << "."
                                              << contour.solution_number << " left " << left);
            const ToolPath path = tool_path(contour.arcs(), {0.5, left, false, 0, true});
            ASSERT_TRUE(path.gouged);
            EXPECT_EQ(path.count, 0);
        }
    // The same contours with a sector of 60 degrees are cut.
    for (const SolutionContour& contour : example_contours(60))
        EXPECT_FALSE(tool_path(contour.arcs(), {0.5, true, false, 0.5, true}).gouged);
}

// Two arcs that meet at a corner, turning right: the tool on the left goes
// round the corner, on the right it would have to reach into it.
TEST(ToolPath, ACornerIsGoneRoundOutsideAndRefusedInside) {
    const double r = std::sqrt(2.0);
    const ExactArc up{CIRCLE_1, {-1, 0}, 1, {-1, -1}, {0, 0}, 270, 0, 90, true};
    const ExactArc right{THIRD_CIRCLE, {1, 1}, r, {0, 0}, {1, 1 - r}, 225, 270, 45, true};
    const ExactArc corner[] = {up, right};
    const ToolPath outside = tool_path(corner, {0.25, true, false, 0, true});
    ASSERT_EQ(outside.count, 3);
    const ExactArc& round = outside.arcs()[1];
    EXPECT_EQ(round.circle, TOOL_ARC);
    EXPECT_EQ(round.centre, (ExactPoint{0, 0}));
    EXPECT_EQ(round.radius, 0.25);
    EXPECT_FALSE(round.ccw);
    EXPECT_EQ(round.start, outside.arcs()[0].end);
    EXPECT_EQ(round.end, outside.arcs()[2].start);
    EXPECT_NEAR(round.sweep, 135, 1e-9);  // from the left of up to the left of down-right
    EXPECT_FALSE(outside.gouged);

    const ToolPath inside = tool_path(corner, {0.25, false, false, 0, true});
    EXPECT_EQ(inside.count, 0);
    EXPECT_EQ(inside.inner_corner, (ExactPoint{0, 0}));
}

// Distances between arcs: crossing, beside each other, end to arc, concentric.
TEST(ArcDistance, IsTheGapBetweenTheNearestPoints) {
    const auto arc = [](ExactPoint c, double r, double from, double sweep, bool ccw) {
        const double to = from + (ccw ? sweep : -sweep);
        const auto at = [&](double d) {
            const double a = d * std::numbers::pi / 180;
            return ExactPoint{c.x + r * std::cos(a), c.y + r * std::sin(a)};
        };
        return ExactArc{
            CIRCLE_1, c,  r, at(from), at(to), std::fmod(from + 360, 360), std::fmod(to + 360, 360),
            sweep,    ccw};
    };
    struct Row {
        const char* what;
        ExactArc a, b;
        double gap;
    };
    const Row rows[] = {
        {"crossing", arc({0, 0}, 1, 0, 90, true), arc({1, 1}, 1, 180, 90, true), 0},
        {"facing across the centres", arc({0, 0}, 1, -30, 60, true), arc({5, 0}, 1, 150, 60, true),
         3},
        {"the far sides only", arc({0, 0}, 1, 150, 60, true), arc({5, 0}, 1, -30, 60, true),
         5 + std::sqrt(3.0)},
        {"an end nearest", arc({0, 0}, 1, 90, 90, true), arc({0, -3}, 1, 0, 180, true),
         std::hypot(1, 3) - 1},
        {"concentric, overlapping", arc({2, 2}, 3, 0, 90, true), arc({2, 2}, 1, 45, 90, false), 2},
        {"concentric, apart", arc({0, 0}, 2, 0, 90, true), arc({0, 0}, 1, 180, 90, true),
         std::hypot(1, 2)},
        {"circles crossing, arcs apart", arc({0, 0}, 1, 90, 90, true),
         arc({1.5, 0}, 1, -90, 90, true), 2.5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_NEAR(arc_distance(row.a, row.b), row.gap, 1e-12);
        EXPECT_NEAR(arc_distance(row.b, row.a), row.gap, 1e-12);
        // The shortcuts of the gouge check decide as the distance does,
        // just below, just above and far beyond it.
        for (const double limit : {row.gap - 1e-9, row.gap + 1e-9, row.gap + 10}) {
            if (limit <= 0)
                continue;
            EXPECT_EQ(arcs_closer_than(row.a, row.b, limit), row.gap < limit) << limit;
            EXPECT_EQ(arcs_closer_than(row.b, row.a, limit), row.gap < limit) << limit;
            EXPECT_TRUE(!circles_apart(row.a, row.b, limit) || row.gap >= limit) << limit;
        }
    }
}

}  // namespace
}  // namespace kontur
