// The area of a loop of arcs, apart from the module's interface so that tests
// can check it on its own.
#pragma once

#include <span>

#include "contour/profile.h"

namespace kontur {

// The area a closed chain of arcs encloses, positive when it runs
// counter-clockwise (y upwards).
double signed_area(std::span<const ExactArc> loop);

}  // namespace kontur
