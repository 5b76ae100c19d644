// The contours of a calculation as one SVG 1.1 picture: every solution as its
// enlarged view draws it, y downwards like the screen, in the entered colours
// on the program's background. Solution 1 and 2 of a case side by side, one
// row per solved case, each a group with an id like "fall1-loesung2".
#pragma once

#include <string>
#include <vector>

#include "calculation/calculation.h"
#include "export/solution_pictures.h"

namespace kontur {

// Width and height of one solution's cell: the enlarged window and the
// caption row above it, in pixels.
inline constexpr int SVG_CELL_WIDTH = static_cast<int>(ENLARGED_WINDOW.right) + 1;
inline constexpr int SVG_CELL_HEIGHT = static_cast<int>(ENLARGED_WINDOW.bottom) + 1;

std::string svg_picture(const std::vector<SolutionPicture>& pictures);

}  // namespace kontur
