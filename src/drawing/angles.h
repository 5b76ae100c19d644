// Angles of the drawing: the direction of a point seen from a centre, and the
// start and end angles of a sector beside a tangency point. Angles are radians
// in [0, 2pi], counter-clockwise on the screen from the direction of growing x
// (a larger y lies lower, so "above" means a smaller y).
#pragma once

#include "model/model.h"

namespace kontur {

// The angle of (px, py) seen from (cx, cy), in [0, 2pi). A point that
// coincides with the centre has no direction and gives 0.
float direction_angle(float cx, float cy, float px, float py);

// The end of a sector of angle s that starts at phi. An empty sector or a
// whole turn (s of 0 or 2pi radians) becomes the arc of 2pi - 0.01 that ends
// 0.01 before phi; every other sector ends at phi + s.
float sector_end_angle(float phi, Radians s);

// The start of a sector of angle s that ends at phi. An empty sector or a
// whole turn becomes the arc of 2pi - 0.01 that starts 0.01 after phi; every
// other sector starts at phi - s.
float sector_start_angle(float phi, Radians s);

}  // namespace kontur
