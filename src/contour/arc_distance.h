// The shortest distance between two arcs of the exact geometry, for the
// check that a tool's path keeps its radius clear of the line it cuts beside.
#pragma once

#include "contour/contour.h"

namespace kontur {

// The distance from p to the nearest point of arc.
double point_arc_distance(ExactPoint p, const ExactArc& arc);

// The distance between the nearest points of a and b; 0 where they cross.
double arc_distance(const ExactArc& a, const ExactArc& b);

}  // namespace kontur
