// The geometry of one solution in a window: the arcs, the box of the picture
// of the three circles and the guard squares, and the fit of that box into
// the window.
#pragma once

#include "model/model.h"

namespace kontur {

// A box, in drawing units.
struct Extent {
    float min_x = 0, min_y = 0, max_x = 0, max_y = 0;
};

// The map of drawing units to pixels: (x, y) lies at (k x + ox, k y + oy),
// one scale for both axes and no mirroring.
struct Fit {
    float k = 1, ox = 0, oy = 0;
    PlanePoint pixel_of(float x, float y) const;
};

// The arcs of one solution, radians, each counter-clockwise from start to end.
struct ArcAngles {
    float circle_1_start = 0, circle_1_end = 0;
    float circle_2_start = 0, circle_2_end = 0;
    float third_start = 0, third_end = 0;
};

// (x + r cos a, y - r sin a), evaluated quadrant by quadrant.
PlanePoint point_on_circle(float x, float y, float r, float a);

// The box of the whole picture: the three arcs and the guard squares round
// the centres and the tangency points (guard radii taken as drawing units).
// Radii count with their size; a negative radius draws as a positive one.
Extent solution_extent(const ArcAngles& arcs, const CaseSolution& solution,
                       const ContourInput& input, const DisplaySettings& display);

// Scale and offsets that put the extent inside the window less the margin:
// touching the margin on the tight side, centred in the other direction.
Fit fit_extent(const Extent& extent, const PixelRect& window, float margin);

// Whether a given circle's sector is drawn as the whole circle: a sector above
// pi whose ends are equal in text or lie under 3 pixels apart at radius k r.
bool draws_whole_circle(Radians sector, float scaled_radius, float start, float end);

}  // namespace kontur
