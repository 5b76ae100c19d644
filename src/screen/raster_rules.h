// What every raster operation of the screen shares: how a position becomes a
// pixel, which attribute a value stands for, and which positions lie so far out
// that they are clipped before rasterising.
#pragma once

#include <cmath>
#include <string>

#include "model/model.h"
#include "screen/screen.h"

namespace kontur::raster {

// Coordinates further out than this are clipped before rasterising, so a
// wildly scaled picture costs no more than one that fits.
inline constexpr double FAR_LIMIT = 1.0e6;

inline bool far(double v) {
    return std::abs(v) > FAR_LIMIT;
}

inline void require_finite(double a, double b, const char* what) {
    if (!std::isfinite(a) || !std::isfinite(b))
        throw ScreenFault(std::string(what) + ": position is not a finite number");
}

inline int to_pixel(double v) {
    return round_to_int(v);
}

inline bool on_screen(int x, int y) {
    return x >= 0 && y >= 0 && x < SCREEN_WIDTH && y < SCREEN_HEIGHT;
}

inline int valid_attribute(int attribute) {
    return attribute & 0x0F;
}

// Whether a block of width x height pixels at (left, top) lies wholly on the screen.
inline bool block_on_screen(int left, int top, int width, int height) {
    return left >= 0 && top >= 0 && left <= SCREEN_WIDTH - width && top <= SCREEN_HEIGHT - height;
}

}  // namespace kontur::raster
