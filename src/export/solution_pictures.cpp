/*
 * Paints each solution of the solved cases into the enlarged window and keeps the drawing that
 * painting fills in. The screen serves only for placing labels and is then dropped.
 * drawing_units_of leads back from the window's pixels to drawing units.
 */
#include "export/solution_pictures.h"

#include "drawing/case_views.h"
#include "screen/screen.h"

namespace kontur {

std::vector<SolutionPicture> solution_pictures(const Calculation& calculation,
                                               const GlyphFont& font) {
    std::vector<SolutionPicture> pictures;
    // A screen nobody looks at: the labels are placed by what is drawn on it.
    DrawingOnlyDevice device;
    for (int case_index = 0; case_index < CASE_COUNT; ++case_index) {
        if (calculation.results.case_solved[case_index] != 1)
            continue;
        const CasePlace place = case_place(calculation.results, case_index);
        for (int solution = 0; solution < 2; ++solution) {
            // A fresh screen per solution, so that nothing painted for the previous one influences
            // where labels go.
            Screen screen(device);
            SolutionPicture picture{
                case_index, solution + 1,
                describe_case_solution(case_index, solution + 1,
                                       calculation.results.case_solutions[case_index][solution],
                                       ENLARGED_WINDOW, calculation.input, calculation.display,
                                       view_point_names(view_of(place, solution)))};
            paint_solution(screen, font, picture.drawing);
            pictures.push_back(picture);
        }
    }
    return pictures;
}

// Undoes the fit's scale and offset: with ox = 320 and k = 4, pixel 400 becomes 20.
PlanePoint drawing_units_of(const Fit& fit, PlanePoint pixel) {
    return {static_cast<float>((static_cast<double>(pixel.x) - fit.ox) / fit.k),
            static_cast<float>((static_cast<double>(pixel.y) - fit.oy) / fit.k)};
}

}  // namespace kontur
