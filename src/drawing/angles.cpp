#include "drawing/angles.h"

#include <cmath>
#include <string>

#include "model/model.h"
#include "screen/numbers.h"

namespace kontur {

namespace {

// A whole turn of sector (360 degrees in single precision) added to an angle
// and taken off again leaves at most about 1e-6; distinct whole-degree sectors
// differ by at least 0.017, so this tolerance only catches the whole turn.
constexpr double TURN_RESIDUE = 1.0e-5;

// Gap left beside the tangency point by an empty or whole-turn sector.
constexpr double SECTOR_GAP = 0.01;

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

float angle_key(float a) {
    return static_cast<float>(parse_number(number_text(a).substr(0, 6)));
}

bool same_angle(float a, float b) {
    return angle_key(a) == angle_key(b) ||
           std::abs(static_cast<double>(a) - static_cast<double>(b)) < TURN_RESIDUE;
}

float sector_end_angle(float phi, float s) {
    float t = static_cast<float>(static_cast<double>(phi) + s);
    if (t > TWO_PI)
        t = static_cast<float>(t - TWO_PI);
    if (same_angle(phi, t)) {
        t = static_cast<float>(phi - SECTOR_GAP);
        if (t < 0)
            t = static_cast<float>(t + TWO_PI);
    }
    return t;
}

float sector_start_angle(float phi, float s) {
    float t = static_cast<float>(static_cast<double>(phi) - s);
    if (t < 0)
        t = static_cast<float>(t + TWO_PI);
    if (same_angle(phi, t)) {
        t = static_cast<float>(phi + SECTOR_GAP);
        if (t > TWO_PI)
            t = static_cast<float>(t - TWO_PI);
    }
    return t;
}

}  // namespace kontur
