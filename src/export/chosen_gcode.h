// The G-code program of a choice, as kontur-calc --gcode writes it: the
// contour of the solution --solution K.S chose, or the closed profile of the
// case --profile K chose. The window's save writes the same programs.
#pragma once

#include <string>

#include "calculation/calculation.h"
#include "export/gcode.h"
#include "export/selection.h"

namespace kontur {

// The program of choice (a solution or a profile of a solved case) in the
// calculation's display mode. Throws GcodeRefused when it cannot be cut, also
// when the case has no profile (its reason as the message).
std::string chosen_gcode(const Calculation& calculation, const SolutionChoice& choice,
                         const GcodeSettings& settings);

}  // namespace kontur
