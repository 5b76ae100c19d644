// The inputs of the robustness sweep, shared with the shot-hash sessions so that
// both see the same edge cases.
#pragma once

#include <random>

namespace kontur::testing {

// The two given circles.
struct Circles {
    float x1, y1, r1, x2, y2, r2;
};

inline constexpr Circles EDGE_CIRCLES[] = {
    {0, 0, 2, 10, 0, 2},                               // apart, equal
    {0, 0, 1, 0, 0, 1},                                // coincident
    {0, 0, 2, 4, 0, 2},                                // touching
    {0, 0, 10, 2, 1, 3},                               // nested
    {-999.999f, -999.999f, 1, 999.999f, 999.999f, 1},  // far apart
    {0, 0, 0, 5, 5, 0},                                // zero radii
    {0, 0, -3, 10, 0, 2},                              // a negative radius
    {0, 0, 0.001f, 0.002f, 0, 0.001f},                 // tiny
    {0, 0, 999.999f, 1, 0, 999.999f},                  // huge, nearly coincident
    {3, -4, 2, 3, 4, 2},                               // straight above each other
    {0, 0, 5, 0.001f, 0, 5},                           // nearly coincident
};
inline constexpr float EDGE_R3[] = {0, -2, 0.001f, 1, 2, 3, 8, 999.999f};

// A random whole number of thousandths within +-limit.
inline float random_thousandths(std::mt19937& random, float limit) {
    std::uniform_int_distribution<int> d(static_cast<int>(-limit * 1000),
                                         static_cast<int>(limit * 1000));
    return static_cast<float>(d(random) / 1000.0);
}

}  // namespace kontur::testing
