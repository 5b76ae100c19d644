// The contours of a calculation as an ASCII DXF drawing (release 12, AC1009),
// in the user's own coordinates: a CAD program shows y upwards, so its
// picture is the screen's mirrored top to bottom.
#pragma once

#include <string>
#include <vector>

#include "calculation/calculation.h"
#include "export/solution_pictures.h"

namespace kontur {

// The DXF colour number (1..9) nearest to an attribute's VGA colour.
int dxf_colour_of(int attribute);

// Layers FALLk_LOESUNGs (the three contour arcs, or circles where the view
// closes a sector), FALLk_LOESUNGs_HILFSLINIEN (the six auxiliary lines),
// FALLk_LOESUNGs_PUNKTE (the centre and the touching points, the labels the
// view writes) per solution, and GEGEBEN (M1 and M2).
std::string dxf_drawing(const Calculation& calculation,
                        const std::vector<SolutionPicture>& pictures);

}  // namespace kontur
