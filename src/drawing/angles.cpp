#include "drawing/angles.h"

#include <cmath>

#include "model/model.h"

namespace kontur {

namespace {

// 360 degrees in single precision lies about 2e-7 from 2pi; the nearest other
// whole-degree sector is 0.017 away, so this tolerance only catches the whole
// turn (and 0 degrees only catches the empty sector).
constexpr double TURN_RESIDUE = 1.0e-5;

// Gap left beside the tangency point by an empty or whole-turn sector.
constexpr double SECTOR_GAP = 0.01;

// Only an empty sector or a whole turn would end on its own start; every other
// sector keeps its end, however alike the texts of its two ends look.
bool empty_or_whole_turn(float s) {
    return std::abs(static_cast<double>(s)) < TURN_RESIDUE ||
           std::abs(static_cast<double>(s) - TWO_PI) < TURN_RESIDUE;
}

// Quadrant by quadrant, so that no division by zero can occur on the axes.
double unreduced_direction(double cx, double cy, double px, double py) {
    if (px < cx && py < cy)
        return HALF_PI + std::atan((cx - px) / (cy - py));
    if (py < cy)
        return px == cx ? HALF_PI : std::atan((cy - py) / (px - cx));
    if (px > cx)
        return py == cy ? 0.0 : THREE_HALF_PI + std::atan((px - cx) / (py - cy));
    if (px == cx)
        return py == cy ? 0.0 : THREE_HALF_PI;
    return PI + std::atan((py - cy) / (cx - px));
}

}  // namespace

float direction_angle(float cx, float cy, float px, float py) {
    double a = unreduced_direction(cx, cy, px, py);
    if (a > TWO_PI)
        a -= TWO_PI;
    return static_cast<float>(a);
}

float sector_end_angle(float phi, Radians sector) {
    const float s = sector.value;
    float t = static_cast<float>(static_cast<double>(phi) + s);
    if (t > TWO_PI)
        t = static_cast<float>(t - TWO_PI);
    if (empty_or_whole_turn(s)) {
        t = static_cast<float>(phi - SECTOR_GAP);
        if (t < 0)
            t = static_cast<float>(t + TWO_PI);
    }
    return t;
}

float sector_start_angle(float phi, Radians sector) {
    const float s = sector.value;
    float t = static_cast<float>(static_cast<double>(phi) - s);
    if (t < 0)
        t = static_cast<float>(t + TWO_PI);
    if (empty_or_whole_turn(s)) {
        t = static_cast<float>(phi + SECTOR_GAP);
        if (t > TWO_PI)
            t = static_cast<float>(t - TWO_PI);
    }
    return t;
}

}  // namespace kontur
