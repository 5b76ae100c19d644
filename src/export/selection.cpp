/*
 * Applies a SolutionChoice to a calculation: tests whether the chosen case was solved, filters the
 * contours, builds the closed profile and words the messages for a refused choice. For a profile,
 * chosen_contours has to run first, because chosen_profile takes its two contours from the
 * filtered set. profile_refusal_text then turns the profile's fault into a message.
 */
#include "export/selection.h"

#include "language/language.h"
#include "text/fixed_text.h"
#include "text/shared_strings.h"

namespace kontur {

// The test for a missing choice must come first: case number 0 would otherwise read entry -1.
bool choice_is_solved(const CaseResults& results, const SolutionChoice& choice) {
    return !choice.chosen() || results.case_solved[choice.case_number - 1] == 1;
}

namespace {

// "case 3 (Zwischenliegende Kreise 1)".
std::string case_named(const SolutionChoice& choice) {
    return fill(tr("case %s (%s)"),
                {std::to_string(choice.case_number), case_caption_utf8(choice.case_number - 1)});
}

}  // namespace

std::string choice_option_text(const SolutionChoice& choice) {
    const std::string case_number = std::to_string(choice.case_number);
    // A profile choice has solution number 0, so only the case number is named.
    if (choice.profile)
        return "--profile " + case_number;
    return "--solution " + case_number + "." + std::to_string(choice.solution_number);
}

std::string unsolved_choice_text(const SolutionChoice& choice) {
    return fill(tr("%s: %s has no solution"), {choice_option_text(choice), case_named(choice)});
}

ContourSet chosen_contours(const ContourSet& contours, const SolutionChoice& choice) {
    ContourSet chosen;
    // Choosing solution 3.2 keeps only that contour, a profile choice keeps both of its case, and
    // no choice keeps all.
    for (const SolutionContour& contour : contours)
        if (choice.shows(contour.case_index, contour.solution_number))
            chosen.add(contour);
    return chosen;
}

std::optional<CaseProfile> chosen_profile(const Calculation& calculation,
                                          const ContourSet& contours,
                                          const SolutionChoice& choice) {
    // The count is the only check on the set, so it must already be filtered to the chosen case;
    // if one of the two contours is lacking, there is no profile.
    if (!choice.profile || contours.count != 2)
        return std::nullopt;
    return case_profile(calculation.input, contours.storage[0], contours.storage[1],
                        calculation.display.display_mode);
}

std::string profile_refusal_text(const Calculation& calculation, const SolutionChoice& choice,
                                 const CaseProfile& profile) {
    const std::string head = fill(tr("%s: %s has no closed profile: "),
                                  {choice_option_text(choice), case_named(choice)});
    const std::string r3 = "R3 = " + plain_number(calculation.input.r3);
    const std::string k = std::to_string(choice.case_number);
    // Any display mode other than 0 is named as 1.
    const std::string mode =
        std::string("Darstellungsart ") + (calculation.display.display_mode != 0 ? "1" : "0");
    switch (profile.fault) {
        case ProfileFault::SolutionsCoincide:
            return head + tr("both solutions are the same circle (its centre lies on the line "
                             "M1-M2)");
        case ProfileFault::NoFillets:
            return head + fill(tr("%s is no arc, circles 1 and 2 meet without a fillet"), {r3});
        case ProfileFault::FilletsCross:
            // The case number goes in twice, so case 3 names its solutions 3.1 and 3.2.
            return head + fill(tr("the fillets %s of the solutions %s.1 and %s.2 reach across the "
                                  "line M1-M2 and cross, the contour cuts itself (%s)"),
                               {r3, k, k, mode});
        case ProfileFault::GivenArcsCross:
            return head +
                   fill(tr("the arcs of circles 1 and 2 cross, the contour cuts itself (%s)"),
                        {mode});
        // Without a fault there is no reason to add, and the bare head is returned.
        case ProfileFault::None:
            break;
    }
    return head;
}

}  // namespace kontur
