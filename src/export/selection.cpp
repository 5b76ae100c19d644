#include "export/selection.h"

namespace kontur {

bool choice_is_solved(const CaseResults& results, const SolutionChoice& choice) {
    return !choice.chosen() || results.case_solved[choice.case_number - 1] == 1;
}

ContourSet chosen_contours(const ContourSet& contours, const SolutionChoice& choice) {
    ContourSet chosen;
    for (const SolutionContour& contour : contours)
        if (choice.shows(contour.case_index, contour.solution_number))
            chosen.add(contour);
    return chosen;
}

}  // namespace kontur
