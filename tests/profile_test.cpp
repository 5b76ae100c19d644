/*
 * Checks the closed outline that case_profile builds from the two solutions of a case. A table of
 * inputs is calculated, and each solved case is passed in both display modes to a check. One check
 * tests the chain itself: joints, tangents and direction. Another rebuilds the loop from the two
 * solution contours, decides by a polygon test whether it crosses itself, and expects the same
 * arcs or a refusal. The remaining tests pin single examples, the fault codes, the independence
 * from sector angles and the area formula.
 */
#include "contour/profile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "calculation/calculation.h"
#include "contour/detail/profile.h"
#include "support/exact_arcs.h"

namespace kontur {
namespace {

using testing::at_angle;
using testing::circles;
using testing::distance;
using testing::heading;
using testing::RADIANS_PER_DEGREE;
using testing::scale_of;

// One input of the table; what only names it in the trace of a failed check.
struct Row {
    const char* what;
    ContourInput input;
};

// The calculations the drawings' clients read back, and some they do not.
const Row ROWS[] = {
    {"example", circles(0, 0, 2, 10, 0, 2, 8)},
    {"partly solvable", circles(0, 0, 2, 10, 0, 2, 4)},
    {"negative coordinates", circles(-5, -3, 2, -15, -9, 3, 7)},
    {"r3 below r1", circles(0, 0, 5, 10, 0, 3, 2)},
    {"range limits",
     circles(999.999f, -999.999f, 999.999f, -999.999f, 999.999f, 999.999f, 999.999f)},
    {"thin triangle",
     circles(-900.216f, -917.561f, 624.338f, -547.973f, 637.055f, 972.241f, 967.253f)},
    {"negative radii", circles(-5, 3, -2, 10, 0, -2, 8)},
    {"sectors 0 and 70", circles(0, 0, 2, 10, 0, 2, 8, 0, 70)},
    {"sectors 360 and 360", circles(0, 0, 2, 10, 0, 2, 8, 360, 360)},
    {"sectors 359 and 0", circles(1.5f, -2, 3, 12, 4, 1, 6.5f, 359, 0)},
    {"fillets cross", circles(0, 0, 15, 60, 10, 10, 25)},
    {"third centre near the line", circles(0, 0, 0.1f, 0.7f, 0, 0.2f, 0.2f)},
    {"given circles overlap", circles(0, 0, 5, 6, 0, 5, 2)},
    {"above each other", circles(3, -4, 2, 3, 4, 2, 5)},
    {"nested", circles(0, 0, 10, 2, 1, 3, 20)},
    {"unequal, slanted", circles(-20, 5, 4, 30, -8, 6, 12)},
    {"long link", circles(0, 0, 1, 50, 0, 1, 30)},
    {"large bosses", circles(0, 0, 9, 25, 5, 6, 40)},
    {"point boss", circles(0, 0, 0, 10, 0, 2, 8)},
    {"decimals", circles(12.3f, 45.6f, 7.8f, 40.1f, 45.6f, 5.5f, 20.2f)},
    {"near a double root",
     circles(-64.938f, 75.515f, 40.525f, -28.333f, -78.177f, 59.158f, 69.679f)},
};

// number selects solution 1 or 2 of the case, counted from one, while case_index counts from zero.
// The point names are the same for each contour, as nothing here compares them.
SolutionContour contour_of(const ContourInput& in, int case_index, int number, float mode) {
    SolutionContour c;
    fill_solution_contour(c, in, case_index, number, mode, view_point_names(0));
    return c;
}

// Gives the first arc on that circle, or null if the contour has none, which rebuilt_loop takes as
// a given circle without an arc. The pointer leads into c, so c must outlive it.
const ExactArc* on_circle(const SolutionContour& c, int circle) {
    for (const ExactArc& arc : c.arcs())
        if (arc.circle == circle)
            return &arc;
    return nullptr;
}

// The loop rebuilt from the contours alone: each given circle's arc leaves
// solution 1's touching point the way solution 1's sector arc runs there
// (sectors of 60 degrees, so both sectors are drawn).
struct Rebuilt {
    std::vector<ExactArc> arcs;
    // Set only when both third centres are exactly equal; nearly equal ones still count as two
    // solutions.
    bool coincide = false;
};
Rebuilt rebuilt_loop(ContourInput in, int case_index, float mode) {
    in.sector_angle_1 = in.sector_angle_2 = 60;
    const SolutionContour first = contour_of(in, case_index, 1, mode);
    const SolutionContour second = contour_of(in, case_index, 2, mode);
    Rebuilt loop;
    loop.coincide = first.third_centre == second.third_centre;
    // Keeps the sector's circle, centre, radius and direction and puts the arc between two
    // touching points instead, so angles and sweep have to be worked out again.
    const auto given = [](const ExactArc& sector, ExactPoint from, ExactPoint to,
                          bool ccw) {  // sector gives the circle and the way
        ExactArc arc = sector;
        arc.start = from, arc.end = to, arc.ccw = ccw;
        arc.start_angle =
            std::atan2(from.y - arc.centre.y, from.x - arc.centre.x) / RADIANS_PER_DEGREE;
        arc.end_angle = std::atan2(to.y - arc.centre.y, to.x - arc.centre.x) / RADIANS_PER_DEGREE;
        // atan2 gives angles from -180 to 180, so the turn can come out negative. Adding 720
        // before fmod brings it into 0 to 360: from 170 to -170 counter-clockwise is -340, then
        // 380, then 20. Clockwise the same ends give 340.
        const double turn = ccw ? arc.end_angle - arc.start_angle : arc.start_angle - arc.end_angle;
        arc.sweep = std::fmod(turn + 720.0, 360.0);
        // Brings the angles themselves into 0 to 360 as well, so -170 becomes 190.
        arc.start_angle = std::fmod(arc.start_angle + 360.0, 360.0);
        arc.end_angle = std::fmod(arc.end_angle + 360.0, 360.0);
        return arc;
    };
    // The order makes a chain: solution 1's third circle from T1 to T2, circle 2 over to solution
    // 2's T2, solution 2's third circle back to its T1, and circle 1 home.
    loop.arcs.push_back(*on_circle(first, THIRD_CIRCLE));
    if (const ExactArc* sector_2 = on_circle(first, CIRCLE_2))
        loop.arcs.push_back(given(*sector_2, first.touch_2, second.touch_2, sector_2->ccw));
    // Solution 2's arc also runs from T1 to T2, so it must be turned round to continue the chain.
    loop.arcs.push_back(reversed(*on_circle(second, THIRD_CIRCLE)));
    // Solution 1's chain reaches T1 on circle 1, so the loop does too.
    if (const ExactArc* sector_1 = on_circle(first, CIRCLE_1))
        loop.arcs.push_back(given(*sector_1, second.touch_1, first.touch_1, sector_1->ccw));
    return loop;
}

std::vector<ExactPoint> polygon_of(const std::vector<ExactArc>& loop) {
    // Points for each arc; four arcs make a polygon of 384 corners.
    constexpr int STEPS = 96;
    std::vector<ExactPoint> points;
    for (const ExactArc& arc : loop)
        for (int i = 0; i < STEPS; ++i) {
            // i stops short of STEPS, so an arc's end is left to the next arc as its start. Adding
            // it here would put the same point in twice and create edges of no length.
            const double t = arc.sweep * i / STEPS;
            points.push_back(at_angle(arc, arc.ccw ? arc.start_angle + t : arc.start_angle - t));
        }
    return points;
}

double cross(ExactPoint o, ExactPoint a, ExactPoint b) {
    // Positive when b lies to the left of the line from o to a, negative to the right, and zero
    // when the three are in line.
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Whether the closed polygon through points crosses itself.
bool crosses_itself(const std::vector<ExactPoint>& p) {
    const std::size_t n = p.size();
    // Tests each pair of edges once. j starts at i + 2 because neighbouring edges share a corner
    // and would meet there anyway.
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 2; j < n; ++j) {
            // The last edge closes the polygon and shares corner 0 with the first, so this pair
            // are neighbours too.
            if (i == 0 && j == n - 1)
                continue;
            const ExactPoint a = p[i], b = p[(i + 1) % n], c = p[j], d = p[(j + 1) % n];
            // Two edges cross when each has its ends on opposite sides of the other. The strict
            // comparison means that edges which merely touch do not count.
            if (cross(a, b, c) * cross(a, b, d) < 0 && cross(c, d, a) * cross(c, d, b) < 0)
                return true;
        }
    return false;
}

template <typename Check>
void for_every_case(Check check) {
    // Refused profiles are passed on as well, and each check decides what to do with them. An
    // ASSERT inside the check leaves only that call, so the remaining cases still run.
    for (const Row& row : ROWS) {
        const CaseResults results = calculate(row.input, 0).results;
        for (const float mode : {0.0f, 1.0f})
            for (int case_index = 0; case_index < CASE_COUNT; ++case_index) {
                // Cases without a solution have no profile to compare and are skipped.
                if (results.case_solved[case_index] != 1)
                    continue;
                SCOPED_TRACE(::testing::Message()
                             << row.what << ", case " << case_index + 1 << ", mode " << mode);
                check(row.input, case_index, mode, case_profile(row.input, case_index, mode));
            }
    }
}

// A profile is one closed chain: every arc on its circle, each starting
// exactly where the last ended, tangent at every joint, counter-clockwise,
// from solution 1's T1.
TEST(CaseProfile, IsClosedTangentAndCounterClockwise) {
    // Counted so that the test cannot pass with few or no profiles; the last line asks for more
    // than 20.
    int profiles = 0;
    for_every_case([&](const ContourInput& in, int case_index, float mode, const CaseProfile& p) {
        if (!p.exists())
            return;
        ++profiles;
        // Grows with the size of the input, as the table runs from radii of a tenth to coordinates
        // near a thousand.
        const double tolerance = 1e-9 * scale_of(in);
        const auto arcs = p.arcs();
        // Both fillets and at least one arc on a given circle; a point boss contributes none.
        ASSERT_GE(arcs.size(), 3u);
        EXPECT_EQ(arcs.front().start, contour_of(in, case_index, 1, mode).touch_1);
        for (std::size_t i = 0; i < arcs.size(); ++i) {
            const ExactArc& arc = arcs[i];
            // The modulo pairs the last arc with the first, which is what tests that the chain is
            // closed.
            const ExactArc& next = arcs[(i + 1) % arcs.size()];
            SCOPED_TRACE(::testing::Message() << "arc " << i);
            EXPECT_LT(distance(at_angle(arc, arc.start_angle), arc.start), tolerance);
            EXPECT_LT(distance(at_angle(arc, arc.end_angle), arc.end), tolerance);
            EXPECT_GT(arc.sweep, 0);
            EXPECT_LT(arc.sweep, 360);
            // Compared exactly, unlike the points worked out from angles above: neighbouring arcs
            // must hold the very same point.
            EXPECT_EQ(arc.end, next.start);
            // Negative radii put a touching point on the far side, where the
            // sides the screen takes meet at an angle; a point boss is a corner.
            if (in.r1 <= 0 || in.r2 <= 0 || in.r3 < 0)
                continue;
            // Equal directions of travel on both sides of the joint mean no corner there. The
            // signs matter too, so a chain doubling back on itself would fail.
            const ExactPoint before = heading(arc, arc.end_angle);
            const ExactPoint after = heading(next, next.start_angle);
            EXPECT_NEAR(before.x, after.x, 1e-6);
            EXPECT_NEAR(before.y, after.y, 1e-6);
        }
        // A positive signed area means the chain runs counter-clockwise.
        EXPECT_GT(signed_area(arcs), 0);
    });
    EXPECT_GT(profiles, 20);
}

// The profile is the loop of the two contours' third-circle arcs and the
// given circles' arcs that follow their sectors; it is refused exactly when
// the solutions coincide or that loop crosses itself.
TEST(CaseProfile, IsTheLoopOfBothContoursUnlessItCrossesItself) {
    int refused = 0;
    for_every_case([&](const ContourInput& in, int case_index, float mode, const CaseProfile& p) {
        const Rebuilt loop = rebuilt_loop(in, case_index, mode);
        // The polygon test is skipped when the solutions coincide, as that alone is reason to
        // refuse.
        const bool simple = !loop.coincide && !crosses_itself(polygon_of(loop.arcs));
        ASSERT_EQ(p.exists(), simple);
        if (!p.exists()) {
            ++refused;
            EXPECT_EQ(p.arc_count, 0);
            // Tells only coinciding solutions from the other faults; which of the others applies
            // is tested in Examples.
            EXPECT_EQ(p.fault == ProfileFault::SolutionsCoincide, loop.coincide);
            return;
        }
        std::vector<ExactArc> expected = loop.arcs;
        // Turning the loop round takes both steps: the order of the arcs and each arc itself. Only
        // one of them would leave ends that no longer meet. With four arcs the result still starts
        // at solution 1's T1, now with the arc on circle 1.
        if (signed_area(expected) < 0) {
            std::reverse(expected.begin(), expected.end());
            for (ExactArc& arc : expected)
                arc = reversed(arc);
        }
        const double tolerance = 1e-9 * scale_of(in);
        ASSERT_EQ(p.arcs().size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const ExactArc &got = p.arcs()[i], &want = expected[i];
            SCOPED_TRACE(::testing::Message() << "arc " << i);
            EXPECT_EQ(got.circle, want.circle);
            // Centres, radii and end points must match exactly, since both sides should take them
            // unchanged from the contours. Sweeps are recomputed here and get a small tolerance.
            EXPECT_EQ(got.centre, want.centre);
            EXPECT_EQ(got.radius, want.radius);
            EXPECT_EQ(got.start, want.start);
            EXPECT_EQ(got.end, want.end);
            EXPECT_EQ(got.ccw, want.ccw);
            EXPECT_NEAR(got.sweep, want.sweep, 1e-9);
            EXPECT_NEAR(got.start_angle, want.start_angle, 1e-9 * tolerance + 1e-9);
        }
    });
    EXPECT_GT(refused, 3);
}

// The examples: a lever (two bosses of more than half a turn joined by two
// fillets), the other display mode's profile of it, and the refusals.
TEST(CaseProfile, Examples) {
    // The third centres are (5, 8.660) and (5, -8.660), so the touching points lie at 60 and -60
    // degrees on circle 1. The bosses run 240 degrees round the outside, the fillets 60 between
    // them.
    const CaseProfile lever = case_profile(circles(0, 0, 2, 10, 0, 2, 8), 0, 0);
    ASSERT_TRUE(lever.exists());
    ASSERT_EQ(lever.arc_count, 4);
    for (const ExactArc& arc : lever.arcs())
        EXPECT_EQ(arc.sweep > 180, arc.circle != THIRD_CIRCLE) << "circle " << arc.circle;
    const CaseProfile other = case_profile(circles(0, 0, 2, 10, 0, 2, 8), 0, 1);
    ASSERT_TRUE(other.exists());
    // The other mode takes the complementary arcs: 300 degrees on the third circles and 120 on the
    // bosses.
    for (const ExactArc& arc : other.arcs())
        EXPECT_EQ(arc.sweep > 180, arc.circle == THIRD_CIRCLE) << "circle " << arc.circle;

    struct Refusal {
        ContourInput input;
        float mode;
        ProfileFault fault;
    };
    // In the second row the third centres lie sqrt(36 - 25) = 3.317 from the centre line, less
    // than R3 = 4, so the two fillet circles overlap. In the third the given circles themselves
    // overlap, 5 + 5 against a distance of 6. In the last R3 is 0, so there is no fillet to draw.
    const Refusal refusals[] = {
        {circles(0, 0, 15, 60, 10, 10, 25), 0, ProfileFault::FilletsCross},
        {circles(0, 0, 2, 10, 0, 2, 4), 0, ProfileFault::FilletsCross},
        {circles(0, 0, 5, 6, 0, 5, 2), 1, ProfileFault::GivenArcsCross},
        {circles(0, 0, 2, 1, 0, 2, 0), 0, ProfileFault::NoFillets},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(::testing::Message() << "R3 " << r.input.r3 << ", mode " << r.mode);
        // Makes sure that the case has solutions, so the refusal comes from the profile and not
        // from an unsolvable input.
        ASSERT_EQ(calculate(r.input, 0).results.case_solved[0], 1);
        EXPECT_EQ(case_profile(r.input, 0, r.mode).fault, r.fault);
    }
    // Both solutions one circle.
    SolutionContour on_the_line;
    // The same contour is passed as both solutions, which makes the centres exactly equal. The
    // input itself has two separate solutions.
    fill_solution_contour(on_the_line, circles(0, 0, 2, 10, 0, 2, 8), 0, 1, 0, view_point_names(0));
    EXPECT_EQ(case_profile(circles(0, 0, 2, 10, 0, 2, 8), on_the_line, on_the_line, 0).fault,
              ProfileFault::SolutionsCoincide);
}

// The sector angles play no part, not even a sector of 0 or a whole turn.
TEST(CaseProfile, SectorAnglesDoNotChangeIt) {
    const CaseProfile plain = case_profile(circles(0, 0, 2, 10, 0, 2, 8), 0, 1);
    ASSERT_TRUE(plain.exists());
    // Covers both angles 0, a whole turn for circle 1, and 0 beside nearly a whole turn. The arcs
    // must come out identical, so exact equality is used.
    for (const auto& [s1, s2] : {std::pair{0.0f, 0.0f}, {360.0f, 17.0f}, {0.0f, 359.0f}}) {
        const CaseProfile p = case_profile(circles(0, 0, 2, 10, 0, 2, 8, s1, s2), 0, 1);
        ASSERT_EQ(p.arc_count, plain.arc_count);
        for (std::size_t i = 0; i < plain.arcs().size(); ++i) {
            EXPECT_EQ(p.arcs()[i].start, plain.arcs()[i].start);
            EXPECT_EQ(p.arcs()[i].sweep, plain.arcs()[i].sweep);
        }
    }
}

// The area of a whole circle as two half-circles, either way round.
TEST(CaseProfile, SignedAreaOfArcs) {
    // The arc's values are circle, centre, radius, start, end, start angle, end angle, sweep and
    // direction. The lower half ends at angle 0 and not 360, so its sweep cannot be read as end
    // minus start.
    const ExactArc upper{CIRCLE_1, {1, 1}, 2, {3, 1}, {-1, 1}, 0, 180, 180, true};
    const ExactArc lower{CIRCLE_1, {1, 1}, 2, {-1, 1}, {3, 1}, 180, 0, 180, true};
    const ExactArc loop[] = {upper, lower};
    EXPECT_NEAR(signed_area(loop), 4 * std::numbers::pi, 1e-12);
    // Swapping the arcs and reversing each gives the same circle clockwise, so the area of 4 pi
    // keeps its size and changes its sign.
    const ExactArc back[] = {reversed(lower), reversed(upper)};
    EXPECT_NEAR(signed_area(back), -4 * std::numbers::pi, 1e-12);
}

}  // namespace
}  // namespace kontur
