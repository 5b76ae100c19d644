// How the drawings made from contours (DXF, SVG) are laid out: the box around
// what they draw, and the point names, one text height for the whole drawing,
// each written up and to the right of its point.
#pragma once

#include <cmath>
#include <span>

#include "contour/contour.h"

namespace kontur {

// A box in the user's units, y upwards; empty until a point is added.
struct ExactBox {
    double left = INFINITY, bottom = INFINITY, right = -INFINITY, top = -INFINITY;

    void add(ExactPoint p);
    bool empty() const { return left > right; }
    // The larger side, 0 when empty.
    double size() const;
};

// Where the name of a point starts: its lower-left corner.
ExactPoint label_corner(const ContourPoint& point, double height);

// The layout of a drawing of the contours. label_height: the height of the
// point names, a fortieth of the larger side of the box round every arc,
// auxiliary line and named point (of 1 for a box without size). box: that
// box with the names of the points, each name taken as a box of a generous
// width per character.
struct DrawingFrame {
    double label_height;
    ExactBox box;
};
// extra_arcs (a case's profile) lie in the box too.
DrawingFrame drawing_frame(const ContourSet& contours, std::span<const ExactArc> extra_arcs = {});

// The layout of a drawing without solutions: the names of the given centres
// (the points M1 and M2) and, two heights below the lower one, from the left
// one's x, a line of characters characters saying so; one height for all, as
// drawing_frame takes it from the box of the two centres; the box round the
// centres and all three texts.
struct NoSolutionFrame {
    DrawingFrame frame;
    ExactPoint message_corner;
};
NoSolutionFrame no_solution_frame(const ContourPoint& m1, const ContourPoint& m2,
                                  std::size_t characters);

}  // namespace kontur
