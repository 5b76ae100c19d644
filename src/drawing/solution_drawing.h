// One solution's drawing worked out once: the contour arcs with their angles,
// the auxiliary lines, the protection circles and the point labels, each with
// its position and colour. The screen paints it; the exporters write it.
#pragma once

#include <array>

#include "drawing/labels.h"
#include "drawing/solution_view.h"

namespace kontur {

// An arc of the contour in drawing units: counter-clockwise on the screen from
// start to end, or the whole circle.
struct ContourArc {
    PlanePoint centre;
    float radius = 0;  // the size of the entered radius
    float start = 0, end = 0;
    bool whole_circle = false;
};

// A line in drawing units.
struct AuxLine {
    PlanePoint from, to;
};

// A protection circle: its centre in drawing units, its radius in pixels.
struct GuardCircle {
    PlanePoint centre;
    float radius = 0;
};

struct SolutionDrawing {
    PixelRect window;
    float margin = 0;  // labels keep this far from the window's edge
    Fit fit;           // drawing units to pixels in the window
    // Attributes; an element whose colour is 0 is not drawn.
    int contour_colour = 0, aux_line_colour = 0, centre_guard_colour = 0, point_guard_colour = 0;
    // M1 to both ends of circle 1's sector, C to T1 and T2, M2 to circle 2's.
    std::array<AuxLine, 6> aux_lines;
    // Circle 1's sector, the third circle's arc, circle 2's sector.
    std::array<ContourArc, 3> contour;
    std::array<GuardCircle, 3> centre_guards;  // M1, M2, C
    std::array<GuardCircle, 2> point_guards;   // T1, T2
    // In writing order; their corners are known once the drawing is painted.
    PointLabels labels;
};

// The drawing of one solution fitted into window, with the arcs given and the
// point names of names.
SolutionDrawing describe_solution(const PixelRect& window, const ArcAngles& arcs,
                                  const CaseSolution& solution, const ContourInput& input,
                                  const DisplaySettings& display, const PointNames& names);

// Paints the drawing on top of what the window shows, in this order:
// auxiliary lines, circle 1, third circle, circle 2, centre guards, point
// guards, labels; each label avoids what is already there, and its corner is
// recorded in the drawing.
void paint_solution(Screen& screen, const GlyphFont& font, SolutionDrawing& drawing);

}  // namespace kontur
