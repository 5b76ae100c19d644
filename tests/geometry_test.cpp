/*
 * Checks the tangency geometry from the bottom up: the angles of the triangle formed by the two
 * given centres and the sought one, the polar offset that turns an angle into a displacement, and
 * the complete cases built on both. Table-driven tests compare with worked values, and two later
 * tests measure distances instead, so they need no expected coordinates. The case tests pass a
 * ContourInput and a CaseResults to compute_case; its bool result tells whether that case's pair
 * of solutions was written and may be read. An angle here points from M2 towards M1, so offsets
 * are taken with a minus sign.
 */
#include "geometry/geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "geometry/detail/geometry_steps.h"
#include "support/example_input.h"

namespace kontur {
namespace {

ContourInput circles(float x1, float y1, float r1, float x2, float y2, float r2, float r3) {
    ContourInput input;
    input.x1 = x1;
    input.y1 = y1;
    input.r1 = r1;
    input.x2 = x2;
    input.y2 = y2;
    input.r2 = r2;
    input.r3 = r3;
    return input;
}

// The radii stay 0 because the angle tests hand the distances to solve_case as separate arguments.
ContourInput centres(float x1, float y1, float x2, float y2) {
    return circles(x1, y1, 0, x2, y2, 0, 0);
}

TEST(SolveCase, AnglesOfTheTwoMirrorPlacements) {
    float angle_1 = 0, angle_2 = 0;
    const float six = 6, ten = 10;
    // The direction M2 -> M1 is pi here, and the angle at M1 is acos(5 / 6) = 0.5856856, so the
    // two angles are pi plus and minus that value. Exchanging the centres below turns the base
    // direction to 0 and leaves the opening unchanged.
    solve_case(six, six, ten, angle_1, angle_2, centres(0, 0, 10, 0));
    EXPECT_NEAR(angle_1, 3.727278, 1e-6);
    EXPECT_NEAR(angle_2, 2.555907, 1e-6);

    solve_case(six, six, ten, angle_1, angle_2, centres(10, 0, 0, 0));
    EXPECT_NEAR(angle_1, 0.5856856, 1e-6);
    EXPECT_NEAR(angle_2, -0.5856856, 1e-6);
}

// The mean of the two angles is the direction of M2 -> M1, whichever row of
// the position test M2 falls in, including the boundaries between them.
TEST(SolveCase, BaseDirectionForEveryPositionOfM2) {
    struct Row {
        float x2, y2;
        double beta;
    };
    // The centres are 10 apart in each row, so only the direction changes. For M2 = (-6, -8) the
    // way to M1 is (6, 8), and atan(8 / 6) = 0.9272952. The expected directions run upwards from 0
    // and stay below a full turn.
    const Row rows[] = {
        {-10, 0, 0.0},      {-6, -8, 0.9272952}, {0, -10, 1.5707963}, {6, -8, 2.2142974},
        {10, 0, 3.1415927}, {6, 8, 4.0688879},   {0, 10, 4.7123890},  {-6, 8, 5.3558901},
    };
    const float six = 6, ten = 10;
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "M2 = (" << row.x2 << ", " << row.y2 << ")");
        float angle_1 = 0, angle_2 = 0;
        solve_case(six, six, ten, angle_1, angle_2, centres(0, 0, row.x2, row.y2));
        EXPECT_NEAR((angle_1 + angle_2) / 2.0, row.beta, 1e-5);
        // The difference is twice the angle at M1, and its sign fixes which placement is first.
        // Swapping the two would keep the mean but exchange solutions 0 and 1 in the case tables.
        EXPECT_NEAR(angle_1 - angle_2, 2 * 0.5856856, 1e-5);
    }
}

TEST(SolveCase, NoTriangleGivesNoAngleAndKeepsTheSecondAngle) {
    struct Row {
        float dist_1, dist_2, centre_distance, x2;
    };
    // By the law of cosines at M1, the flat row gives (25 + 100 - 25) / 100 = 1 exactly, which
    // already counts as no triangle. The last two rows give (1 + 100 - 400) / 20 = -14.95 and (400
    // + 100 - 1) / 400 = 1.2475, outside the range of acos.
    const Row rows[] = {
        {5, 5, 10, 10},   // flat: the centre would lie on the line of centres
        {6, 6, 0, 0},     // coincident centres
        {0, 6, 10, 10},   // zero distance from M1
        {1, 20, 10, 10},  // c < -1
        {20, 1, 10, 10},  // c > 1
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message()
                     << row.dist_1 << ", " << row.dist_2 << ", " << row.centre_distance);
        // The 42 is a marker: a failed solve reports through the first angle alone, so callers
        // must test that one and not the second.
        float angle_1 = 0, angle_2 = 42;
        solve_case(row.dist_1, row.dist_2, row.centre_distance, angle_1, angle_2,
                   centres(0, 0, row.x2, 0));
        EXPECT_EQ(angle_1, NO_ANGLE);
        EXPECT_EQ(angle_2, 42);
    }
}

TEST(PolarOffset, PointsAgainstTheAngleOnceNormalised) {
    const float angles[] = {-0.5f, 7.0f, 0.3f, 2.0f, 3.5f, 5.0f};
    // The first two angles lie outside one turn and are brought back by 2 pi: -0.5 becomes
    // 5.7831853 and 7.0 becomes 0.7168147. The others are already in range.
    const float expected_angles[] = {5.7831853f, 0.7168147f, 0.3f, 2.0f, 3.5f, 5.0f};
    const float radius = 3;
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(::testing::Message() << "angle " << angles[i]);
        float angle = angles[i], x = 0, y = 0;
        polar_offset(angle, radius, x, y);
        // The minus sign reverses the M2 -> M1 direction, so the offset starts out from M1. Angle
        // 0.3 with radius 3 gives about (-2.866, -0.887).
        EXPECT_NEAR(x, -radius * std::cos(expected_angles[i]), 1e-5);
        EXPECT_NEAR(y, -radius * std::sin(expected_angles[i]), 1e-5);
    }
}

TEST(ComputeCase, CentresAndTouchingPointsOfAllFourCases) {
    struct Row {
        TangencyCase which;
        int solution;
        float centre_x, centre_y, touch1_x, touch1_y, touch2_x, touch2_y;
    };
    using enum TangencyCase;
    // The rows fit centres (0, 0) and (10, 0) with radii 2, 2 and 8. Opposite puts the new centre
    // 8 + 2 = 10 from both, SameSide 8 - 2 = 6 from both, Between1 10 from M1 and 6 from M2, and
    // Between2 the reverse. Where the distance is a difference, the touching point lies on the far
    // side of the given centre.
    const Row rows[] = {
        {Opposite, 0, 5, 8.6603f, 1, 1.7321f, 9, 1.7321f},
        {Opposite, 1, 5, -8.6603f, 1, -1.7321f, 9, -1.7321f},
        {SameSide, 0, 5, 3.3166f, -1.6667f, -1.1055f, 11.6667f, -1.1055f},
        {SameSide, 1, 5, -3.3166f, -1.6667f, 1.1055f, 11.6667f, 1.1055f},
        {Between1, 0, 8.2f, 5.7236f, 1.64f, 1.1447f, 10.6f, -1.9079f},
        {Between1, 1, 8.2f, -5.7236f, 1.64f, -1.1447f, 10.6f, 1.9079f},
        {Between2, 0, 1.8f, 5.7236f, -0.6f, -1.9079f, 8.36f, 1.1447f},
        {Between2, 1, 1.8f, -5.7236f, -0.6f, 1.9079f, 8.36f, -1.1447f},
    };
    const ContourInput input = testing::four_case_input();
    CaseResults results;
    // The four cases share one CaseResults and are all computed before any row is compared, so a
    // case that overwrote another's entries would show up below.
    for (TangencyCase which : ALL_CASES)
        EXPECT_TRUE(compute_case(which, input, results));
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message()
                     << "case " << case_index_of(row.which) << " solution " << row.solution);
        const CaseSolution& s = results.case_solutions[case_index_of(row.which)][row.solution];
        // The table holds four decimals, so the tolerance is half a unit of the last one.
        EXPECT_NEAR(s.centre_x, row.centre_x, 5e-5);
        EXPECT_NEAR(s.centre_y, row.centre_y, 5e-5);
        EXPECT_NEAR(s.touch1_x, row.touch1_x, 5e-5);
        EXPECT_NEAR(s.touch1_y, row.touch1_y, 5e-5);
        EXPECT_NEAR(s.touch2_x, row.touch2_x, 5e-5);
        EXPECT_NEAR(s.touch2_y, row.touch2_y, 5e-5);
    }
}

// Which cases are solvable, and an unsolved case leaves its entries alone.
TEST(ComputeCase, UnsolvedCasesWriteNothing) {
    struct Row {
        const char* name;
        ContourInput input;
        // Sum of the case bits that fail: Opposite 1, SameSide 2, Between1 4, Between2 8. With r3
        // = 4 the SameSide distances are 2 and 2, too short to span 10, and both Between cases
        // reach only 6 + 2, hence 2 + 4 + 8 = 14. When r3 equals a radius, the cases using that
        // difference have a zero distance.
        int unsolved_mask;
    };
    const Row rows[] = {
        {"r3 = 4: only Opposite", circles(0, 0, 2, 10, 0, 2, 4), 14},
        {"r3 = r1: no SameSide, Between2", circles(0, 0, 2, 4, 0, 1, 2), 10},
        {"r3 = r2: no SameSide, Between1", circles(0, 0, 1, 4, 0, 2, 2), 6},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CaseResults results;
        // The 7s mark entries nobody has written; a failed case must still show them afterwards.
        for (auto& pair : results.case_solutions)
            pair.fill(CaseSolution{7, 7, 7, 7, 7, 7});
        int mask = 0;
        for (TangencyCase which : ALL_CASES) {
            if (!compute_case(which, row.input, results)) {
                mask += case_bit_of(which);
                for (const CaseSolution& s : results.case_solutions[case_index_of(which)]) {
                    EXPECT_EQ(s.centre_x, 7);
                    EXPECT_EQ(s.touch2_y, 7);
                }
            }
        }
        EXPECT_EQ(mask, row.unsolved_mask);
    }
}

TEST(ComputeCase, OppositeCentresWithSmallThirdCircle) {
    CaseResults results;
    ASSERT_TRUE(compute_case(TangencyCase::Opposite, circles(0, 0, 2, 10, 0, 2, 4), results));
    // Opposite has index 0. Both distances are 2 + 4 = 6, so the centre lies above or below the
    // midpoint by sqrt(36 - 25) = 3.316625.
    const auto& pair = results.case_solutions[0];
    EXPECT_NEAR(pair[0].centre_x, 5, 1e-5);
    EXPECT_NEAR(pair[0].centre_y, 3.316625, 1e-5);
    EXPECT_NEAR(pair[1].centre_x, 5, 1e-5);
    EXPECT_NEAR(pair[1].centre_y, -3.316625, 1e-5);
}

// r3 < r1 makes the distance from M1 negative: the third circle sits inside
// circle 1, and its two placements come out exchanged.
TEST(ComputeCase, NegativeDistanceTouchesFromInside) {
    CaseResults results;
    const ContourInput input = circles(0, 0, 10, 4, 0, 1, 3);
    ASSERT_TRUE(compute_case(TangencyCase::Between2, input, results));
    const auto& pair = results.case_solutions[case_index_of(TangencyCase::Between2)];
    // The distances are 3 - 10 = -7 from M1 and 3 + 1 = 4 from M2. The negative one turns the
    // offset round by half a turn, so solution 0, above the line of centres in the other tables,
    // comes out below it here.
    EXPECT_LT(pair[0].centre_y, 0);
    EXPECT_GT(pair[1].centre_y, 0);
    for (const CaseSolution& s : pair) {
        const auto distance = [](float ax, float ay, float bx, float by) {
            return std::hypot(ax - bx, ay - by);
        };
        EXPECT_NEAR(distance(s.centre_x, s.centre_y, 0, 0), 7, 1e-5);
        EXPECT_NEAR(distance(s.centre_x, s.centre_y, 4, 0), 4, 1e-5);
        // Touching from inside means the centre is 7 from M1 and the touching point 3 further out,
        // at 10 on circle 1.
        EXPECT_NEAR(distance(s.touch1_x, s.touch1_y, 0, 0), 10, 1e-5);
        EXPECT_NEAR(distance(s.touch1_x, s.touch1_y, s.centre_x, s.centre_y), 3, 1e-5);
        EXPECT_NEAR(distance(s.touch2_x, s.touch2_y, 4, 0), 1, 1e-5);
        EXPECT_NEAR(distance(s.touch2_x, s.touch2_y, s.centre_x, s.centre_y), 3, 1e-5);
    }
}

// Thin triangles: r3 a thousandth above r1 (or r2) makes the distance to that
// centre tiny, and the touching point must still be taken along the exact
// offset rather than along the rounded centre. The values as the panel shows
// them, within a thousandth of exact arithmetic.
TEST(ComputeCase, TouchingPointsOfThinTriangles) {
    struct Row {
        const char* name;
        ContourInput input;
        TangencyCase which;
        int solution;
        float touch1_x, touch1_y, touch2_x, touch2_y;
    };
    using enum TangencyCase;
    // Near 999 neighbouring floats are about 0.00006 apart, so rounding can move the centre by
    // 0.00003. Against an offset of 0.001 that is 3 percent, which radius 999 would magnify to an
    // error of about 30 in the touching point.
    const Row rows[] = {
        {"r3 - r1 = 0.001 far from the origin",
         circles(999, 999, 999, 996, 995, 994.001f, 999.001f), SameSide, 0, 199.859f, 1598.478f,
         399.440f, 199.919f},
        {"the same, second solution", circles(999, 999, 999, 996, 995, 994.001f, 999.001f),
         SameSide, 1, 1798.259f, 399.678f, 399.759f, 199.680f},
        {"r3 - r1 = 0.001 near the origin", circles(100, 100, 100, 105, 100, 95.001f, 100.001f),
         SameSide, 0, 99.990f, 0, 200.001f, 99.981f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CaseResults results;
        ASSERT_TRUE(compute_case(row.which, row.input, results));
        const CaseSolution& s = results.case_solutions[case_index_of(row.which)][row.solution];
        EXPECT_NEAR(s.touch1_x, row.touch1_x, 1e-3);
        EXPECT_NEAR(s.touch1_y, row.touch1_y, 1e-3);
        EXPECT_NEAR(s.touch2_x, row.touch2_x, 1e-3);
        EXPECT_NEAR(s.touch2_y, row.touch2_y, 1e-3);
    }
}

// Whatever the inputs, a touching point lies on its circle up to the rounding
// of single precision: |T - M| = |r|. Inputs are whole thousandths as the
// field editor stores them, with r3 often just above r1 or r2.
TEST(ComputeCase, EveryTouchingPointLiesOnItsCircle) {
    // The fixed seed repeats the engine's sequence on every run, so a failing input number can be
    // reproduced with the same build.
    std::mt19937 random(20261223);
    const auto entry = [&random](int low, int high) {
        return static_cast<float>(std::uniform_int_distribution<int>(low, high)(random) / 1000.0);
    };
    const auto just_above = [&random](float r) {
        // Rounding to whole thousandths first removes the float error of r before the step is
        // added: 12.345 with step 2 gives 12347 / 1000.
        const int step = std::uniform_int_distribution<int>(1, 3)(random);
        return static_cast<float>((std::round(r * 1000.0) + step) / 1000.0);
    };
    const auto check = [](float tx, float ty, float mx, float my, float r) {
        // Four float epsilons of the largest magnitude involved, about 0.00048 for values near
        // 1000. A fixed tolerance would be too strict there or too loose for small circles.
        const double tolerance =
            4 * 1.1920929e-7 *
            std::max({std::fabs(double{mx}), std::fabs(double{my}), std::fabs(double{r})});
        EXPECT_NEAR(std::hypot(double{tx} - mx, double{ty} - my), std::fabs(r), tolerance)
            << "M (" << mx << ", " << my << ") r " << r;
    };
    for (int i = 0; i < 30000; ++i) {
        ContourInput input =
            circles(entry(-999999, 999999), entry(-999999, 999999), entry(1, 999999),
                    entry(-999999, 999999), entry(-999999, 999999), entry(1, 999999), 0);
        // One input in three gets an independent r3; the others alternate between just above r1
        // and just above r2, which yields the thin triangles that independent values would seldom
        // hit.
        input.r3 = i % 3 == 0 ? entry(1, 999999) : just_above(i % 3 == 1 ? input.r1 : input.r2);
        CaseResults results;
        for (TangencyCase which : ALL_CASES) {
            // An unsolvable case is no failure here, and its entries must not be checked because
            // nothing was written to them.
            if (!compute_case(which, input, results))
                continue;
            SCOPED_TRACE(::testing::Message() << "input " << i << " case " << case_index_of(which));
            for (const CaseSolution& s : results.case_solutions[case_index_of(which)]) {
                check(s.touch1_x, s.touch1_y, input.x1, input.y1, input.r1);
                check(s.touch2_x, s.touch2_y, input.x2, input.y2, input.r2);
            }
        }
    }
}

}  // namespace
}  // namespace kontur
