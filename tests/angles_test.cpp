#include "drawing/angles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "model/model.h"

namespace kontur {
namespace {

// 360 degrees as the program stores it: 360 * pi / 180 in single precision.
const float WHOLE_TURN = static_cast<float>(360.0f * PI / 180.0);
const float SIXTY_DEGREES = static_cast<float>(60.0f * PI / 180.0);

// Screen convention: "above" is a smaller y.
TEST(DirectionAngle, AxesQuadrantsAndTheCentreItself) {
    struct Row {
        const char* where;
        float px, py;
        double angle;
    };
    const Row rows[] = {
        {"right", 5, 4, 0.0},
        {"above", 3, 1, HALF_PI},
        {"left", 1, 4, PI},
        {"below", 3, 9, THREE_HALF_PI},
        {"above right", 4, 3, HALF_PI / 2},
        {"above left", 2, 3, 3 * HALF_PI / 2},
        {"below left", 2, 5, 5 * HALF_PI / 2},
        {"below right", 4, 5, 7 * HALF_PI / 2},
        {"steep above right", 4, 2, std::atan(2.0)},
        {"flat below left", 1, 5, PI + std::atan(0.5)},
        {"the centre", 3, 4, 0.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.where);
        EXPECT_NEAR(direction_angle(3, 4, row.px, row.py), row.angle, 1e-6);
    }
}

TEST(DirectionAngle, StaysBelowAWholeTurnJustBelowTheRightAxis) {
    const float a = direction_angle(0, 0, 1000, 1e-4f);
    EXPECT_GE(a, 0);
    EXPECT_LT(a, TWO_PI);
}

TEST(SectorAngles, OrdinarySectorsWrapAroundZero) {
    struct Row {
        float phi, s;
        double end, start;
    };
    const Row rows[] = {
        {1.0f, SIXTY_DEGREES, 2.0471976, 1.0 - 1.0471976 + TWO_PI},
        {6.0f, SIXTY_DEGREES, 6.0 + 1.0471976 - TWO_PI, 6.0 - 1.0471976},
        {0.0f, SIXTY_DEGREES, 1.0471976, TWO_PI - 1.0471976},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "phi " << row.phi);
        EXPECT_NEAR(sector_end_angle(row.phi, Radians{row.s}), row.end, 1e-6);
        EXPECT_NEAR(sector_start_angle(row.phi, Radians{row.s}), row.start, 1e-6);
    }
}

// An empty sector and a whole turn both become an arc of 2pi - 0.01 beside
// the tangency point, with both ends in [0, 2pi].
TEST(SectorAngles, EmptyAndWholeTurnSectorsNearZeroAndTwoPi) {
    struct Row {
        float phi, s;
        double end, start;
    };
    const Row rows[] = {
        {1.0f, 0, 0.99, 1.01},
        {0.005f, 0, 0.005 - 0.01 + TWO_PI, 0.015},
        {6.28f, 0, 6.27, 6.29 - TWO_PI},
        {0.0f, WHOLE_TURN, TWO_PI - 0.01, 0.01},
        {1.0f, WHOLE_TURN, 0.99, 1.01},
        {0.05235988f, WHOLE_TURN, 0.04235988, 0.06235988},
        {6.28f, WHOLE_TURN, 6.27, 6.29 - TWO_PI},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "phi " << row.phi << ", s " << row.s);
        EXPECT_NEAR(sector_end_angle(row.phi, Radians{row.s}), row.end, 1e-5);
        EXPECT_NEAR(sector_start_angle(row.phi, Radians{row.s}), row.start, 1e-5);
    }
}

// The rounding a whole turn leaves must never hide it, whatever the text of
// the tangency angle looks like (plain, exponent form, at a cut-off digit).
TEST(SectorAngles, EveryTangencyAngleKeepsTheGapOfAWholeTurn) {
    const auto ccw = [](double from, double to) {
        double d = to - from;
        return d < 0 ? d + TWO_PI : d;
    };
    for (int i = 0; i < 6283; ++i) {
        const float phi = i == 0 ? 0.0f : static_cast<float>(i * 0.001 + 1e-7 * (i % 7));
        for (float s : {0.0f, WHOLE_TURN}) {
            const float end = sector_end_angle(phi, Radians{s}),
                        start = sector_start_angle(phi, Radians{s});
            ASSERT_NEAR(ccw(phi, end), TWO_PI - 0.01, 1e-5) << "phi " << phi << " s " << s;
            ASSERT_NEAR(ccw(start, phi), TWO_PI - 0.01, 1e-5) << "phi " << phi << " s " << s;
            ASSERT_GE(end, 0);
            ASSERT_LE(end, TWO_PI);
            ASSERT_GE(start, 0);
            ASSERT_LE(start, TWO_PI);
        }
    }
}

// An ordinary sector keeps its own length wherever its tangency point lies,
// also where the texts of its two ends begin alike (a small angle written in
// exponent form, such as 1.234567E-02, begins like 1.2345).
TEST(SectorAngles, OrdinarySectorsKeepTheirLengthForEveryTangencyAngle) {
    const auto ccw = [](double from, double to) {
        double d = to - from;
        return d < 0 ? d + TWO_PI : d;
    };
    std::vector<float> tangency_angles;
    for (int i = 0; i < 100000; ++i)  // finely over [0, 0.1), at irregular digits
        tangency_angles.push_back(static_cast<float>(i * 1.0000037e-6));
    for (int i = 100; i < 6283; ++i)
        tangency_angles.push_back(static_cast<float>(i * 0.001 + 1e-7 * (i % 7)));
    for (int degrees : {1, 70, 180, 359}) {
        const float s = static_cast<float>(static_cast<float>(degrees) * PI / 180.0);
        for (float phi : tangency_angles) {
            const float end = sector_end_angle(phi, Radians{s}),
                        start = sector_start_angle(phi, Radians{s});
            ASSERT_NEAR(ccw(phi, end), s, 2e-6) << degrees << " degrees from phi " << phi;
            ASSERT_NEAR(ccw(start, phi), s, 2e-6) << degrees << " degrees to phi " << phi;
        }
    }
}

}  // namespace
}  // namespace kontur
