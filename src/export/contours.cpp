/*
 * Turns each solved case of a calculation into two contours, labelled with the point names of the
 * view that case_place and view_of assign to them.
 */
#include "export/contours.h"

namespace kontur {

ContourSet calculation_contours(const Calculation& calculation) {
    ContourSet contours;
    for (int case_index = 0; case_index < CASE_COUNT; ++case_index) {
        if (calculation.results.case_solved[case_index] != 1)
            continue;
        const CasePlace place = case_place(calculation.results, case_index);
        // view_of takes the solution counted from 0, fill_solution_contour gets it counted from 1.
        for (int solution = 0; solution < 2; ++solution)
            fill_solution_contour(contours.next(), calculation.input, case_index, solution + 1,
                                  calculation.display.display_mode,
                                  view_point_names(view_of(place, solution)));
    }
    return contours;
}

}  // namespace kontur
