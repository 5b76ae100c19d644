// The exact contours of a calculation's solutions, for the drawings and the
// JSON report.
#pragma once

#include "calculation/calculation.h"
#include "contour/contour.h"

namespace kontur {

// Every solution of the solved cases, in case order, in the calculation's
// display mode, with the names of the view that shows it on its page.
ContourSet calculation_contours(const Calculation& calculation);

}  // namespace kontur
