// The shortest distance between two arcs of the exact geometry, for the
// check that a tool's path keeps its radius clear of the line it cuts beside.
#pragma once

#include "contour/contour.h"

namespace kontur {

// The distance from p to the nearest point of arc.
double point_arc_distance(ExactPoint p, const ExactArc& arc);

// The distance between the nearest points of a and b; 0 where they cross.
double arc_distance(const ExactArc& a, const ExactArc& b);

// Whether the whole circles of a and b keep at least limit apart (one
// outside the other, or one inside the other): then so do the arcs.
bool circles_apart(const ExactArc& a, const ExactArc& b, double limit);

// Whether arc_distance(a, b) < limit (a limit above 0), computing only the
// distances that could decide it.
bool arcs_closer_than(const ExactArc& a, const ExactArc& b, double limit);

}  // namespace kontur
