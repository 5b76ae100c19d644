/*
 * Writes the G-code program for a chosen solution, either as one profile, when chosen_profile
 * yields one, or from a contour.
 */
#include "export/chosen_gcode.h"

#include <optional>

#include "export/contours.h"

namespace kontur {

std::string chosen_gcode(const Calculation& calculation, const SolutionChoice& choice,
                         const GcodeSettings& settings) {
    const ContourSet contours = chosen_contours(calculation_contours(calculation), choice);
    const float mode = calculation.display.display_mode;
    const std::optional<CaseProfile> profile = chosen_profile(calculation, contours, choice);
    if (profile) {
        // A profile can be chosen and yet not exist; this is refused, with no fallback to the
        // contour below.
        if (!profile->exists())
            throw GcodeRefused(profile_refusal_text(calculation, choice, *profile));
        return gcode_profile_program(calculation.input, mode, profile->case_index, profile->arcs(),
                                     settings);
    }
    // Uses the first contour, so the choice must leave at least one.
    return gcode_program(calculation.input, mode, *contours.begin(), settings);
}

}  // namespace kontur
