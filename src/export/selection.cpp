/*
 * Applies a SolutionChoice to a calculation's results and contours, and words the message for a
 * chosen case without a solution.
 */
#include "export/selection.h"

#include "text/shared_strings.h"

namespace kontur {

bool choice_is_solved(const CaseResults& results, const SolutionChoice& choice) {
    // The test for a choice must come first: without one, case_number is 0 and the index would be
    // -1.
    return !choice.chosen() || results.case_solved[choice.case_number - 1] == 1;
}

std::string unsolved_choice_text(const SolutionChoice& choice) {
    const std::string case_number = std::to_string(choice.case_number);
    return "--solution " + case_number + "." + std::to_string(choice.solution_number) + ": Fall " +
           case_number + " (" + case_caption_utf8(choice.case_number - 1) +
           ") hat keine L\xC3\xB6sung";
}

ContourSet chosen_contours(const ContourSet& contours, const SolutionChoice& choice) {
    ContourSet chosen;
    for (const SolutionContour& contour : contours)
        if (choice.shows(contour.case_index, contour.solution_number))
            chosen.add(contour);
    return chosen;
}

}  // namespace kontur
